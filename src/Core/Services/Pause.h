#pragma once

#include <stop_token>

// Waits the given number of seconds on the platform clock. Returns at once for 0, less or a
// value that is not a number; a stop request ends the wait early, without an error.
void pause(double seconds, std::stop_token stop = {});
