// The installed-application scan over a real folder tree under the desktop's applications root.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Core/Entities/InstalledApplications.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// Wraps a body in the XML property-list header and the plist element, so each case writes only the
// dictionary it tests.
QByteArray plist(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

// Builds an Info.plist whose dictionary holds only a string CFBundleIdentifier; the identifier is
// spliced in as raw UTF-8 text.
QByteArray withIdentifier(const QString& identifier) {
    return plist("<dict><key>CFBundleIdentifier</key><string>" + identifier.toUtf8() +
                 "</string></dict>");
}

class InstalledScan : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        // Mail, Terminal (one level down) and Calculator come from the desktop itself.
        loadDesktop(R"({"applications": [
            {"bundleIdentifier": "com.example.mail", "name": "Mail",
             "bundlePath": "/Applications/Mail.app"},
            {"bundleIdentifier": "com.example.terminal", "name": "Terminal",
             "bundlePath": "/Applications/Utilities/Terminal.app"},
            {"bundleIdentifier": "com.example.calculator", "name": "Calculator",
             "bundlePath": "/System/Applications/Calculator.app"}]})");
        // Every bundle a test creates is placed under this root, so each scan sees the desktop's
        // own three applications plus whatever that test adds.
        root = desktop().applicationsRoot();
    }
    // Creating path/Contents is enough to make the folder a bundle; with no info the helper stops
    // there, leaving a bundle without an Info.plist. A failed ASSERT here returns only from this
    // helper, not from the test.
    void bundle(const QString& path, const std::optional<QByteArray>& info) {
        ASSERT_TRUE(QDir().mkpath(root + path + "/Contents"));
        if (!info) return;
        QFile file(root + path + "/Contents/Info.plist");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*info);
    }
    // Renders each scanned target as "id=name" on its own line, in the order the scan returns
    // them, and keeps whatever the scan printed to stdout in printed, so tests can check both the
    // list and the messages about unreadable bundles.
    std::string scan() {
        testing::internal::CaptureStdout();
        std::string text;
        for (const auto& target : scanInstalledApplications(root))
            text += target.id.toStdString() + "=" + target.name.toStdString() + "\n";
        printed = testing::internal::GetCapturedStdout();
        return text;
    }

    QString root;
    std::string printed;
};

// The name is the bundle's folder name without ".app", so Foo.Bar keeps its inner dot; results are
// ordered by that name, not by path or identifier, and bundles from /System/Applications are
// included.
TEST_F(InstalledScan, FindsBundlesAtAnyDepthSortedByName) {
    bundle("/Applications/Deep/Er/Tool.app", withIdentifier("com.example.tool"));
    bundle("/Applications/Foo.Bar.app", withIdentifier("com.example.foobar"));
    bundle("/Applications/Games/zeta.app", withIdentifier("com.example.zeta"));
    // Not applications: a plain folder and a file with the extension.
    ASSERT_TRUE(QDir().mkpath(root + "/Applications/Empty Folder"));
    // A plain file ending in .app is not a bundle and is left out.
    QFile file(root + "/Applications/Readme.app");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(scan(),
              "com.example.calculator=Calculator\n"
              "com.example.foobar=Foo.Bar\n"
              "com.example.mail=Mail\n"
              "com.example.terminal=Terminal\n"
              "com.example.tool=Tool\n"
              "com.example.zeta=zeta\n");
    // Every bundle here has a readable string identifier, so the scan prints nothing.
    EXPECT_EQ(printed, "");
}

// The expected list shows four rules: names starting with a dot are skipped both as bundles and as
// folders to descend into, a bundle's insides are not searched, and symbolic links are followed
// neither to a bundle nor to a folder.
TEST_F(InstalledScan, SkipsHiddenEntriesBundleInsidesAndLinks) {
    bundle("/Applications/.Hidden.app", withIdentifier("com.example.hidden"));
    bundle("/Applications/.secret/Spy.app", withIdentifier("com.example.spy"));
    bundle("/Applications/Outer.app", withIdentifier("com.example.outer"));
    bundle("/Applications/Outer.app/Contents/Helpers/Inner.app",
           withIdentifier("com.example.inner"));
    // Link.app points at Mail's bundle; if links were followed, Mail would be listed twice.
    ASSERT_TRUE(QFile::link(root + "/Applications/Mail.app", root + "/Applications/Link.app"));
    // A link from inside Applications back to Applications itself; a scan that followed it would
    // never end.
    ASSERT_TRUE(QFile::link(root + "/Applications", root + "/Applications/Loop"));

    EXPECT_EQ(scan(),
              "com.example.calculator=Calculator\n"
              "com.example.mail=Mail\n"
              "com.example.outer=Outer\n"
              "com.example.terminal=Terminal\n");
}

// Each bundle without a usable string identifier prints one message naming its folder and is left
// out, and the scan goes on. The five failures print in name order and share one text.
TEST_F(InstalledScan, ReportsUnreadableBundlesAndGoesOn) {
    bundle("/Applications/Broken.app", std::nullopt);
    bundle("/Applications/Garbage.app", QByteArray("not a property list"));
    bundle("/Applications/Empty.app", plist("<dict/>"));
    bundle("/Applications/NoIdentifier.app",
           plist("<dict><key>CFBundleName</key><string>X</string></dict>"));
    bundle("/Applications/NumberIdentifier.app",
           plist("<dict><key>CFBundleIdentifier</key><integer>7</integer></dict>"));
    // Taken as it stands, blank or not.
    bundle("/Applications/Blank.app", withIdentifier(" "));

    // The one-space identifier is kept, and Blank sorts first because its name comes before
    // Calculator.
    EXPECT_EQ(scan(),
              " =Blank\n"
              "com.example.calculator=Calculator\n"
              "com.example.mail=Mail\n"
              "com.example.terminal=Terminal\n");
    EXPECT_EQ(printed,
              "Failed to get info dictionary for Broken.app\n"
              "Failed to get info dictionary for Empty.app\n"
              "Failed to get info dictionary for Garbage.app\n"
              "Failed to get info dictionary for NoIdentifier.app\n"
              "Failed to get info dictionary for NumberIdentifier.app\n");
}

// The three names compare equal when case is ignored, so the result keeps the depth-first
// enumeration order, in which folder b is entered between Zed.app and zed.app.
TEST_F(InstalledScan, NamesDifferingOnlyInCaseKeepTheirEnumerationOrder) {
    // A folder's entries are enumerated in name order by character code: "Zed.app", then the
    // folder "b" with "ZED.app", then "zed.app".
    bundle("/Applications/zed.app", withIdentifier("com.example.lower"));
    bundle("/Applications/Zed.app", withIdentifier("com.example.upper"));
    bundle("/Applications/b/ZED.app", withIdentifier("com.example.shouting"));
    EXPECT_EQ(scan(),
              "com.example.calculator=Calculator\n"
              "com.example.mail=Mail\n"
              "com.example.terminal=Terminal\n"
              "com.example.upper=Zed\n"
              "com.example.shouting=ZED\n"
              "com.example.lower=zed\n");
}

// With the whole root removed, the scan returns an empty list rather than failing.
TEST_F(InstalledScan, MissingApplicationFoldersGiveNothing) {
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_EQ(scan(), "");
}

// resetShared() with no argument builds a fresh shared manager that scans the desktop's root,
// giving the three desktop applications with Calculator first by name. Passing a manager built
// from an empty target list replaces it, and installedApps then comes from that manager.
TEST_F(InstalledScan, TheSharedIndexScansTheWorkspacesRoot) {
    InteractionTargetManager::resetShared();
    const auto& apps = InteractionTargetManager::shared()->installedApps();
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].id, "com.example.calculator");
    EXPECT_EQ(apps[0].name, "Calculator");
    InteractionTargetManager::resetShared(
        std::make_shared<InteractionTargetManager>(std::vector<InteractionTarget>()));
    EXPECT_TRUE(InteractionTargetManager::shared()->installedApps().empty());
}

}  // namespace

TEST_F(InstalledScan, AFolderNameThatWouldDriveTheTerminalIsPrintedWithEscapes) {
    bundle(QStringLiteral("/Applications/T\x1b]0;owned\x07\x1b[31m\nX.app"), std::nullopt);
    scan();
    EXPECT_EQ(printed,
              "Failed to get info dictionary for T\\u001b]0;owned\\u0007\\u001b[31m\\nX.app\n");
}
