/*
 * Sets up every core test run: redirects the user folders before the Qt application exists, then
 * runs all registered tests.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/UserFolders.h"

int main(int argc, char** argv) {
    TestSupport::isolateUserFolders();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
