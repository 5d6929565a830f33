/*
 * Sets up every GUI test run: redirects the user folders, uses the offscreen platform unless one
 * was chosen, and installs an empty simulated desktop before the tests run.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "Platform/Simulated/Desktop.h"
#include "support/UserFolders.h"

int main(int argc, char** argv) {
    TestSupport::isolateUserFolders();
    // This has to be set before QApplication is constructed, because that is when the platform
    // plugin is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Until a test installs a desktop of its own.
    Platform::Simulated::Desktop::install(Platform::Simulated::Desktop::empty());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
