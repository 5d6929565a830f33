/*
 * Tests the desktop built into the program: it loads with a given folder as its root, and its
 * bundle folders can be made there and scanned back. It has an element at a known path, and its
 * JSON text equals the example file kept in the source tree.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Simulated/Desktop.h"

namespace {

using Platform::Simulated::Desktop;

TEST(BuiltInDesktopTest, LoadsWithBundlesUnderItsApplicationsRoot) {
    QTemporaryDir folder;
    const auto desktop = Desktop::builtIn(folder.path());
    ASSERT_TRUE(desktop) << desktop.error().toStdString();
    // Loading makes no bundle folders, so makeBundleFolders must be called before the bundle can
    // be scanned.
    ASSERT_TRUE((*desktop)->makeBundleFolders());
    const auto bundle =
        Platform::Bundle::atPath(folder.path() + "/apps/Applications/Utilities/Abacus.app");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.Abacus");
    EXPECT_FALSE((*desktop)->element("window:410/text:0").isNull());
}

TEST(BuiltInDesktopTest, IsTheExampleFile) {
    QFile example(TREVALK_SOURCE_DIR "/examples/desktop.json");
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    EXPECT_EQ(Desktop::builtInJson(), example.readAll());
}

}  // namespace
