/*
 * Tests how a simulated desktop is read from JSON. Bad input is refused with a message naming the
 * source, the JSON path of the problem and what was wrong, and a refused load leaves the installed
 * desktop and the file system as they were. Missing fields take defaults, and bundle folders get
 * an Info.plist from which a bundle scan reads the identifier and name back. Refusal rows run
 * through a parameterized test whose scope supplies the "test desktop" source name; the other
 * tests use the shared fixture's loadDesktop, loadError, application and window helpers. Bundle
 * writing is also checked with a full disk, a folder made by hand and a broken earlier Info.plist.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Simulated/BundleFolders.h"
#include "Platform/Workspace/Workspace.h"
#include "support/FileSizeLimit.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// One refusal case: name becomes the suffix of the test's name, json is the input, and message is
// the expected text after the source prefix.
struct RefusalRow {
    const char* name;
    const char* json;
    const char* message;  // what follows "test desktop: "
};

class DesktopRefusalTest : public ::testing::TestWithParam<RefusalRow> {
protected:
    TestSupport::SimulatedDesktopScope scope;
};

// Each row must produce exactly the source prefix followed by its message.
TEST_P(DesktopRefusalTest, NamesThePlaceAndTheProblem) {
    EXPECT_EQ(scope.loadError(QString::fromUtf8(GetParam().json)),
              QString("test desktop: ") + QString::fromUtf8(GetParam().message));
}

// Wraps the given keys in a single application with bundle identifier com.example.a, so a row
// spells out only the keys it concerns; body is joined by adjacent string literal concatenation,
// so it must be a literal.
#define APP(body) "{\"applications\": [{\"bundleIdentifier\": \"com.example.a\", " body "}]}"

// Message paths use key names and zero-based indexes, e.g. applications[0].windows[0].children[1],
// and a duplicate also cites where the value first appeared. Window numbers must lie from 1 to
// 4294967295, the unsigned 32-bit range, so both 0 and 4294967296 are refused, while
// TheLargestWindowNumberLoads below accepts the top value.
const RefusalRow refusals[] = {
    {"TopLevelNotObject", "[]", "top level: expected an object"},
    {"TwoMainScreens",
     R"({"screens": [{"frame": [0, 0, 1, 1], "main": true}, {"frame": [1, 0, 1, 1], "main": true}]})",
     "screens[1].main: a second main screen"},
    {"UnknownTopLevelKey", R"({"screen": []})", "screen: unknown key \"screen\""},
    {"UnknownWindowKey", APP(R"("windows": [{"number": 1, "titel": "x"}])"),
     "applications[0].windows[0].titel: unknown key \"titel\""},
    {"UnknownChildKey", APP(R"("windows": [{"children": [{"role": "AXButton", "label": "x"}]}])"),
     "applications[0].windows[0].children[0].label: unknown key \"label\""},
    {"ChildWithoutRole", APP(R"("windows": [{"children": [{"title": "x"}]}])"),
     "applications[0].windows[0].children[0]: missing \"role\""},
    {"WrongType", APP(R"("running": "yes")"), "applications[0].running: expected true or false"},
    {"DuplicatePid", R"({"applications": [{"pid": 5, "running": true}, {"pid": 5}]})",
     "applications[1].pid: duplicate pid 5 (also at applications[0].pid)"},
    {"DuplicateWindowNumber",
     R"({"applications": [{"windows": [{"number": 7}]}, {"windows": [{"number": 7}]}]})",
     "applications[1].windows[0].number: duplicate window number 7 (also at "
     "applications[0].windows[0].number)"},
    {"WindowNumberPastTheLargest", APP(R"("windows": [{"number": 4294967296}])"),
     "applications[0].windows[0].number: expected a whole number from 1 to 4294967295"},
    {"WindowNumberZero", APP(R"("windows": [{"number": 0}])"),
     "applications[0].windows[0].number: expected a whole number from 1 to 4294967295"},
    {"BundleIdentifierWithUPlus0000",
     R"({"applications": [{"bundleIdentifier": "com.example.a\u0000b", "bundlePath": "/A.app"}]})",
     "applications[0].bundleIdentifier: a bundle's Info.plist cannot hold U+0000"},
    {"BundleNameWithUPlus0000",
     R"({"applications": [{"name": "A\u0000", "bundlePath": "/A.app"}]})",
     "applications[0].name: a bundle's Info.plist cannot hold U+0000"},
    {"MissingMainWindow", APP(R"("windows": [{"number": 7}], "mainWindow": 8)"),
     "applications[0].mainWindow: this application has no window 8"},
    {"FocusedWindowOfAnotherApp",
     R"({"applications": [{"windows": [{"number": 7}]}, {"focusedWindow": 7}]})",
     "applications[1].focusedWindow: this application has no window 7"},
    {"FrontmostNotRunning",
     R"({"frontmost": "com.example.a", "applications": [{"bundleIdentifier": "com.example.a"}]})",
     "frontmost: no running application has this bundle identifier or pid"},
    {"FrameNotFourNumbers", APP(R"("windows": [{"frame": [1, 2, 3]}])"),
     "applications[0].windows[0].frame: expected [x, y, width, height]"},
    {"NegativeSize", APP(R"("windows": [{"frame": [1, 2, -3, 4]}])"),
     "applications[0].windows[0].frame: width and height must not be negative"},
    {"UnknownPressEffect",
     APP(R"("windows": [{"children": [{"role": "AXButton", "press": "explode"}]}])"),
     "applications[0].windows[0].children[0].press: expected one of none, closeWindow, "
     "minimizeWindow, zoomWindow, newWindow"},
    {"BadShortcut",
     APP(R"("menuBar": [{"title": "Edit", "items": [{"title": "Copy", "shortcut": "hyper+c"}]}])"),
     "applications[0].menuBar[0].items[0].shortcut: unknown modifier \"hyper\""},
    {"SeparatorWithTitle",
     APP(R"("menuBar": [{"title": "Edit", "items": [{"separator": true, "title": "x"}]}])"),
     "applications[0].menuBar[0].items[0]: a separator takes no other keys"},
    {"BundlePathLeavesTheRoot", APP(R"("bundlePath": "/Applications/../../x.app")"),
     "applications[0].bundlePath: \".\" and \"..\" are not allowed in a bundle path"},
    {"BundlePathNotAbsolute", APP(R"("bundlePath": "A.app")"),
     "applications[0].bundlePath: expected a path from the applications root, such as "
     "\"/Applications/Mail.app\""},
    {"NegativeLaunchSeconds", APP(R"("launchSeconds": -1)"),
     "applications[0].launchSeconds: must not be negative"},
    {"UnknownPolicy", APP(R"("activationPolicy": "background")"),
     "applications[0].activationPolicy: expected regular, accessory or prohibited"},
    {"UnknownAutomationAnswer", R"({"permissions": {"automation": "maybe"}})",
     "permissions.automation: expected one of granted, denied, ask-allow, ask-deny"},
    {"TwoFocusedElements",
     APP(R"("windows": [{"children": [{"role": "AXTextArea", "focused": true}, {"role": "AXTextField", "focused": true}]}])"),
     "applications[0].windows[0].children[1].focused: a second focused element in one window"},
    {"FaultOnMissingElement",
     APP(R"("faults": [{"element": "window:9", "attribute": "AXTitle", "error": -25204}])"),
     "applications[0].faults[0].element: no element of this application at this path"},
    {"FaultWithErrorAndValue",
     APP(R"("windows": [{"number": 9}], "faults": [{"element": "window:9", "attribute": "AXTitle", "error": -25204, "value": 1}])"),
     "applications[0].faults[0]: expected either \"error\" or \"value\""},
    {"FaultWithUnknownCode", APP(R"("faults": [{"element": "app", "attribute": "*", "error": 7}])"),
     "applications[0].faults[0].error: expected a whole number from -25214 to -25200"},
    {"JournalEntryWithoutEvent", R"({"journal": [{"element": "x"}]})",
     "journal[0]: missing \"event\""},
};

// The fourth argument names each instance after its row, e.g.
// Rows/DesktopRefusalTest.NamesThePlaceAndTheProblem/TwoMainScreens.
INSTANTIATE_TEST_SUITE_P(Rows, DesktopRefusalTest, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

class DesktopLoadingTest : public TestSupport::SimulatedDesktopFixture {};

TEST_F(DesktopLoadingTest, TextThatIsNotJsonIsRefusedWithItsLineAndColumn) {
    // For text that is not JSON the message gives the line and column before the parser's own
    // wording, which is why only the start is compared.
    EXPECT_TRUE(loadError("{\n  \"screens\": [}")
                    .startsWith("test desktop: line 2, column 16: not valid JSON: "))
        << loadError("{\n  \"screens\": [}").toStdString();
}

TEST_F(DesktopLoadingTest, AFileIsNamedInItsErrors) {
    const QString path = folder() + "/broken.json";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"applications": [{"nmae": "x"}]})");
    file.close();
    // A file load puts the file's path where the scope's "test desktop" would stand.
    EXPECT_EQ(Platform::Simulated::Desktop::load(path).error(),
              path + ": applications[0].nmae: unknown key \"nmae\"");
    // A missing file is refused at reading, before any parsing.
    EXPECT_TRUE(Platform::Simulated::Desktop::load(folder() + "/missing.json")
                    .error()
                    .startsWith(folder() + "/missing.json: cannot be read: "));
}

TEST_F(DesktopLoadingTest, ARefusedDesktopLeavesNothingBehind) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.kept", "running": true}]})");
    // The refused desktop would make a bundle under a new root, other, but its second application
    // names main window 2, which it lacks; nothing may be created and the earlier desktop must
    // stay installed.
    const QString refused = R"({"applicationsRoot": "other", "applications": [
        {"bundleIdentifier": "com.example.new", "bundlePath": "/Applications/New.app"},
        {"windows": [{"number": 1}], "mainWindow": 2}]})";
    EXPECT_FALSE(loadError(refused).isEmpty());
    EXPECT_FALSE(QDir(folder() + "/other").exists());
    ASSERT_EQ(Platform::workspace()->runningApplications().size(), 1u);
    EXPECT_EQ(Platform::workspace()->runningApplications()[0]->bundleIdentifier(),
              "com.example.kept");
}

TEST_F(DesktopLoadingTest, DefaultsFillWhatAFileLeavesOut) {
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.a", "running": true, "windows": [{}, {"number": 120}]},
        {"bundleIdentifier": "com.example.b", "running": true, "pid": 2000}]})");
    const QJsonObject a = application("com.example.a");
    // A missing pid is numbered after the highest pid given, 2000, so 2001.
    EXPECT_EQ(a["pid"].toInt(), 2001);  // after the highest pid in the file
    // The unnumbered window is numbered after the largest given, 120, so 121; with mainWindow and
    // focusedWindow left out, both name 121, the window listed first.
    EXPECT_EQ(a["mainWindow"].toInt(), 121);
    EXPECT_EQ(a["focusedWindow"].toInt(), 121);
    // A window without a frame gets 0, 0, 800, 600.
    EXPECT_EQ(window(121)["frame"].toArray(), (QJsonArray{0, 0, 800, 600}));
    EXPECT_EQ(window(121)["subrole"], "AXStandardWindow");
    // toJson shows the remaining defaults: one screen, granted automation, no frontmost
    // application, and apps as the applications root.
    const QJsonObject json = desktop().toJson();
    EXPECT_EQ(json["screens"].toArray().size(), 1);
    EXPECT_EQ(json["permissions"].toObject()["automation"], "granted");
    EXPECT_EQ(json["frontmost"], QJsonValue());
    EXPECT_EQ(json["applicationsRoot"], "apps");
}

TEST_F(DesktopLoadingTest, BundlesScanBackWithTheIdentifierAndNameOfTheFile) {
    // As JSON writes them: control characters, XML's special characters, blanks, non-BMP.
    const QStringList texts{R"(com.example.\u0001\t\r\n\u001b[31m)", R"(a&b<c>\"d\"]]>)",
                            R"(  blanks  )", R"(caf\u00e9 \ud834\udd1e)"};
    QStringList apps;
    for (int i = 0; i < texts.size(); ++i)
        apps
            << QString(
                   R"({"bundleIdentifier": "%1", "name": "%1", "bundlePath": "/Applications/%2.app"})")
                   .arg(texts[i])
                   .arg(i);
    loadDesktop(R"({"applications": [)" + apps.join(", ") + "]}");
    for (int i = 0; i < texts.size(); ++i) {
        const QString expected =
            QJsonDocument::fromJson(("[\"" + texts[i] + "\"]").toUtf8()).array()[0].toString();
        const auto bundle =
            Platform::Bundle::atPath(folder() + QString("/apps/Applications/%1.app").arg(i));
        ASSERT_TRUE(bundle) << i;
        EXPECT_EQ(bundle->bundleIdentifier(), expected);
        EXPECT_EQ(bundle->stringForInfoKey("CFBundleName"), expected);
        // Each bundle's Info.plist names it an application package, so the package type is APPL.
        EXPECT_EQ(bundle->stringForInfoKey("CFBundlePackageType"), "APPL");
    }
}

TEST_F(DesktopLoadingTest, ABundleThatCannotBeMadeLeavesNoFolderBehind) {
    // The second bundle would lie inside the first one's Info.plist, a file.
    const QString refused = R"({"applicationsRoot": "fresh/root", "applications": [
        {"bundleIdentifier": "com.example.a", "bundlePath": "/Applications/A.app"},
        {"bundleIdentifier": "com.example.b", "bundlePath": "/Applications/A.app/Contents/Info.plist/B.app"}]})";
    // The message names the full path that could not be made, under the fixture folder.
    EXPECT_EQ(loadError(refused), "test desktop: cannot create the application bundle " + folder() +
                                      "/fresh/root/Applications/A.app/Contents/Info.plist/B.app");
    // The root fresh/root did not exist beforehand, so the refused load must remove all of it, not
    // just the bundle.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/fresh"));

    // When the root already exists it stays, and only the bundles this load began are removed.
    QDir().mkpath(folder() + "/kept/Applications");
    EXPECT_FALSE(loadError(QString(refused).replace("fresh/root", "kept")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder() + "/kept/Applications"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/kept/Applications/A.app"));
}

TEST_F(DesktopLoadingTest, TheLargestWindowNumberLoads) {
    loadDesktop(APP(R"("running": true, "windows": [{"number": 4294967295}])"));
    // JSON numbers compare as doubles, hence the 4294967295.0.
    EXPECT_EQ(window(4294967295u)["number"], 4294967295.0);
    EXPECT_EQ(application("com.example.a")["mainWindow"], 4294967295.0);
}

TEST_F(DesktopLoadingTest, BundleFoldersAreMadeUnlessTheyExist) {
    // Placed by hand, with an Info.plist of its own.
    const QString handPlist = folder() + "/apps/Applications/Hand.app/Contents/Info.plist";
    // Hand.app gets a readable Info.plist whose identifier differs from the one the desktop JSON
    // gives it.
    QDir().mkpath(folder() + "/apps/Applications/Hand.app/Contents");
    QFile hand(handPlist);
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    Platform::Simulated::App handmade;
    handmade.bundleIdentifier = "com.example.handmade";
    hand.write(Platform::Simulated::infoPlistFor(handmade));
    hand.close();
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail & Co", "bundlePath": "/Applications/Mail.app"},
        {"bundleIdentifier": "com.example.hand", "bundlePath": "/Applications/Hand.app"}]})");
    QFile plist(folder() + "/apps/Applications/Mail.app/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    const QByteArray text = plist.readAll();
    EXPECT_TRUE(
        text.contains("<key>CFBundleIdentifier</key>\n\t<string>com.example.mail</string>"));
    // Text is escaped for XML, so & is written as &amp;.
    EXPECT_TRUE(text.contains("<string>Mail &amp; Co</string>"));
    const auto kept = Platform::Bundle::atPath(folder() + "/apps/Applications/Hand.app");
    ASSERT_TRUE(kept);
    // A readable Info.plist already in place is kept, so the scan reports the handmade identifier,
    // not com.example.hand.
    EXPECT_EQ(kept->bundleIdentifier(), "com.example.handmade");
}

// Reading is a pure read: the application and "desktop show" read desktops they never write.
TEST_F(DesktopLoadingTest, LoadingMakesNoBundleFolders) {
    const QString text = R"({"applications": [{"bundleIdentifier": "com.example.mail",
        "bundlePath": "/Applications/Mail.app"}]})";
    const QString path = folder() + "/desktop.json";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    // Lists the folder's entries before the load, so any file or folder the load made would show
    // as a difference.
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const auto desktop = Platform::Simulated::Desktop::load(path);
    ASSERT_TRUE(desktop) << desktop.error().toStdString();
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // Bundle folders appear only through this explicit call.
    ASSERT_TRUE((*desktop)->makeBundleFolders());
    EXPECT_TRUE(Platform::Bundle::atPath(folder() + "/apps/Applications/Mail.app"));
}

const QString mailDesktop = R"({"applications": [{"bundleIdentifier": "com.example.mail",
    "name": "Mail", "bundlePath": "/Applications/Mail.app"}]})";

// A bundle's Info.plist that cannot be written whole (the disk is full) is not left behind
// half-written: the load is refused and leaves no folder.
TEST_F(DesktopLoadingTest, ABundleFileIsWholeOrAbsentWhenTheDiskIsFull) {
    {
        // Limits the size of files written while this object lives, so the Info.plist cannot be
        // written whole and the load is refused.
        TestSupport::FileSizeLimit full(64);
        EXPECT_EQ(loadError(mailDesktop), "test desktop: cannot create the application bundle " +
                                              folder() + "/apps/Applications/Mail.app");
    }
    // Once the limit ends no partial bundle folder remains, and the same desktop then loads and
    // its bundle scans back.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/apps/Applications/Mail.app"));
    loadDesktop(mailDesktop);
    const auto bundle = Platform::Bundle::atPath(folder() + "/apps/Applications/Mail.app");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.mail");
}

// An Info.plist that an earlier failure left missing, empty or unreadable is written again
// on the next load, so the scan finds the application once more.
TEST_F(DesktopLoadingTest, ABrokenBundleFileIsRewrittenOnTheNextLoad) {
    const QString contents = folder() + "/apps/Applications/Mail.app/Contents";
    // Four starting states: no Info.plist, an empty one, one cut off inside the XML header, and
    // one that is not a property list.
    const std::optional<QByteArray> broken[] = {
        std::nullopt, QByteArray(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pl"),
        QByteArray("not a property list")};
    for (const auto& bytes : broken) {
        SCOPED_TRACE(bytes ? bytes->toStdString() : "missing");
        // Each case starts from a fresh apps folder holding only the empty Contents folder.
        QDir(folder() + "/apps").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(contents));
        if (bytes) {
            QFile file(contents + "/Info.plist");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*bytes);
        }
        loadDesktop(mailDesktop);
        const auto bundle = Platform::Bundle::atPath(folder() + "/apps/Applications/Mail.app");
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->bundleIdentifier(), "com.example.mail");
        // The rewritten file must carry the name as well as the identifier.
        EXPECT_EQ(bundle->stringForInfoKey("CFBundleName"), "Mail");
    }
}

}  // namespace
