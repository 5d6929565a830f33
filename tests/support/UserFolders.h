#pragma once

#include <QString>

namespace TestSupport {

// Points the user's configuration, state, data and cache folders at a fresh temporary folder
// for this test process, so no test reads or writes the real user's files.
void isolateUserFolders();

// The temporary folder that stands for the user's home in this test process.
QString isolatedHome();

}  // namespace TestSupport
