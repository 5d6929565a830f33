/*
 * Drives simulated desktops through use, save and reload, and checks that the reloaded JSON equals
 * what the live desktop's toJson gives, which most tests end on. The SaveTest fixture supplies the
 * temporary folder, the loaded desktop and helpers. reloaded goes back through Desktop::load as a
 * later session would, and contents reads the bytes on disk for tests that compare whole files.
 * Other tests cover numbers that must not wrap, faults dropped with their element, journal
 * trimming, the choice between indented and compact output, and failed saves that leave the old
 * file in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <chrono>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Simulated/DesktopWriter.h"
#include "Platform/Workspace/Permissions.h"
#include "Platform/Workspace/Workspace.h"
#include "support/FileSizeLimit.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;
using Platform::Simulated::Desktop;
using namespace std::chrono_literals;

// Every key and value of the original is in the saved form (which may add defaults).
bool containedIn(const QJsonValue& original, const QJsonValue& saved) {
    // For objects, each key of the original must exist in the saved object with a contained value;
    // keys found only in the saved form are allowed.
    if (original.isObject()) {
        const QJsonObject o = original.toObject(), s = saved.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!s.contains(it.key()) || !containedIn(it.value(), s.value(it.key()))) return false;
        // A saved value that is not an object becomes an empty object, so an empty original would
        // pass the loop; this check still refuses it.
        return saved.isObject();
    }
    // Arrays get no such slack: length and order must match, so [a, b] is contained in neither [a,
    // b, c] nor [b, a].
    if (original.isArray()) {
        const QJsonArray o = original.toArray(), s = saved.toArray();
        if (!saved.isArray() || o.size() != s.size()) return false;
        for (qsizetype i = 0; i < o.size(); ++i)
            if (!containedIn(o[i], s[i])) return false;
        return true;
    }
    // Strings, numbers, booleans and null must compare equal.
    return original == saved;
}

class SaveTest : public TestSupport::SimulatedDesktopFixture {
protected:
    // Loads the file as a new desktop would be loaded and returns its JSON. On failure it records
    // the loader's error and returns an empty object, so the caller's comparison fails instead of
    // dereferencing an error.
    QJsonObject reloaded(const QString& path) {
        const auto again = Desktop::load(path);
        EXPECT_TRUE(again) << (again ? "" : again.error().toStdString());
        return again ? (*again)->toJson() : QJsonObject();
    }
    // A marker stands in for the bytes of a file that cannot be opened, so a comparison with real
    // contents fails and shows a readable value.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
};

TEST_F(SaveTest, TheBuiltInDesktopRoundTripsAfterUse) {
    const auto builtIn = Desktop::builtIn(folder());
    ASSERT_TRUE(builtIn);
    // After install, the free functions below (postEvent, the ax calls, workspace(), clock()) act
    // on this desktop.
    Desktop::install(*builtIn);
    // Use it: type, press, move, zoom, open an application that is still launching.
    KeyboardEvent key = createKeyboardEvent(0, true);
    postEvent(key);
    axPerformAction((*builtIn)->element("window:302/button:Send"), "AXPress");
    axSetAttributeValue((*builtIn)->element("window:301"), "AXPosition",
                        axValueCreatePoint({7, 8}));
    axPerformAction((*builtIn)->element("window:301/zoomButton"), "AXPress");
    const auto url = workspace()->urlForApplication("com.example.Sketchbook");
    ASSERT_TRUE(url && workspace()->openApplication(*url));
    // Half a second in, the launch is left unfinished, so the saved file must carry a launch that
    // is still in progress.
    clock().advance(500ms);
    automationPermissions()->requestAutomation("com.apple.systemevents");

    const QString path = folder() + "/saved.json";
    ASSERT_TRUE((*builtIn)->save(path));
    const QJsonObject saved = (*builtIn)->toJson();
    // The file must load back to exactly what the live desktop reports after all this use.
    EXPECT_EQ(reloaded(path), saved);
    EXPECT_EQ(saved["permissions"].toObject()["automation"], "granted");
    // The key event posted first must be the journal's first entry.
    EXPECT_EQ(saved["journal"].toArray().first().toObject()["event"], "key");

    // The launch goes on where it stopped.
    Desktop::install(*Desktop::load(path));
    // Once the reloaded desktop is installed, its running application must resume the launch from
    // the saved point rather than restart it or finish at once.
    RunningApplicationRef sketchbook;
    for (const auto& app : workspace()->runningApplications())
        if (app->bundleIdentifier() == "com.example.Sketchbook") sketchbook = app;
    ASSERT_NE(sketchbook, nullptr);
    // The launch is still unfinished right after reload; 1500 ms more finishes it, on top of the
    // 500 ms spent before the save.
    EXPECT_FALSE(sketchbook->isFinishedLaunching());
    clock().advance(1500ms);
    EXPECT_TRUE(sketchbook->isFinishedLaunching());
}

TEST_F(SaveTest, AFileThatUsesEveryKeyRoundTrips) {
    const QByteArray text = R"({
      "screens": [ { "frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875] },
                   { "frame": [1440, 0, 1920, 1080], "visibleFrame": [1440, 0, 1920, 1080], "main": true } ],
      "permissions": { "accessibility": false, "automation": "ask-deny" },
      "applicationsRoot": "apps",
      "frontmost": 9,
      "applications": [
        { "bundleIdentifier": "com.example.twin", "running": true, "pid": 8 },
        { "bundleIdentifier": "com.example.twin", "name": "", "bundlePath": "/Applications/Twin.app",
          "running": true, "pid": 9, "activationPolicy": "accessory", "launchSeconds": null,
          "openFails": true, "hidden": true,
          "windows": [ { "number": 3, "title": "T", "subrole": "AXDialog", "frame": [1, 2, 3, 4],
                         "minimized": true, "modal": true, "fullScreen": true, "zoomButton": false,
                         "unzoomedFrame": [5, 6, 7, 8],
                         "children": [ { "role": "AXButton", "subrole": "AXCloseButton", "title": "a",
                                         "description": "b", "labelValue": "c", "value": "d",
                                         "enabled": false, "focused": true, "press": "zoomWindow",
                                         "children": [ { "role": "AXImage" } ] } ] } ],
          "mainWindow": null, "focusedWindow": 3,
          "menuBar": [ { "title": "M", "enabled": false, "items": [
            { "title": "I", "enabled": true, "shortcut": "cmd+opt+ctrl+shift+f5", "press": "none",
              "items": [] },
            { "separator": true } ] } ],
          "faults": [ { "element": "menu:M/I", "attribute": "AXTitle", "value": 1.5 },
                      { "element": "window:3", "windowNumber": "unreadable", "error": -25204 },
                      { "element": "*", "attribute": "*", "error": -25211 } ] },
        { "launchSeconds": 2.5, "pid": 44 }
      ],
      "journal": [ { "event": "custom", "note": "kept as it is" } ]
    })";
    const auto desktop = Desktop::fromJson(text, "every key", folder());
    ASSERT_TRUE(desktop) << desktop.error().toStdString();
    const QString path = folder() + "/every.json";
    ASSERT_TRUE((*desktop)->save(path));
    const QJsonObject saved = (*desktop)->toJson();
    EXPECT_EQ(reloaded(path), saved);
    EXPECT_EQ(saved["frontmost"], 9);  // a pid: the bundle identifier would name the twin
    // Every key written above must appear with the same value in the saved JSON, including the
    // nulls, the empty name and the custom journal entry; defaults added beside them are allowed.
    EXPECT_TRUE(containedIn(QJsonDocument::fromJson(text).object(), saved))
        << QJsonDocument(saved).toJson().toStdString();
}

TEST_F(SaveTest, ARelativeApplicationsRootFollowsTheFile) {
    // The relative applicationsRoot "apps" is taken against the file's folder, so it names
    // folder()/apps.
    loadDesktop(R"({"applicationsRoot": "apps"})");
    QDir().mkpath(folder() + "/sub");
    // Saving one level down must rewrite the relative path so that it still names the same folder.
    ASSERT_TRUE(desktop().save(folder() + "/sub/moved.json"));
    const auto moved = Desktop::load(folder() + "/sub/moved.json");
    ASSERT_TRUE(moved);
    EXPECT_EQ((*moved)->applicationsRoot(), folder() + "/apps");
    // The path is stored relative to the new file: sub/../apps is folder()/apps.
    EXPECT_EQ((*moved)->toJson()["applicationsRoot"], "../apps");
}

TEST_F(SaveTest, FaultsWhoseElementIsGoneAreNotSaved) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true,
        "windows": [{"number": 5, "children": [{"role": "AXButton", "title": "Close", "press": "closeWindow"}]},
                    {"number": 6}],
        "faults": [{"element": "window:5", "attribute": "AXTitle", "error": -25204},
                   {"element": "window:5/button:Close", "attribute": "AXEnabled", "value": 1},
                   {"element": "window:5", "windowNumber": "unreadable"},
                   {"element": "window:6", "attribute": "AXTitle", "error": -25204},
                   {"element": "*", "attribute": "AXSubrole", "value": null}]}]})");
    // Pressing Close removes window 5 and its button. Every fault naming either of them, the
    // windowNumber fault too, must then be dropped, while the faults for window 6 and for the
    // wildcard stay.
    ASSERT_EQ(axPerformAction(element("window:5/button:Close"), "AXPress"), AXError::success);
    const QString path = folder() + "/closed.json";
    ASSERT_TRUE(desktop().save(path));
    const QJsonObject saved = reloaded(path);
    EXPECT_EQ(saved, desktop().toJson());
    // The kept faults stay in their order, and the wildcard's null value is saved as null rather
    // than left out.
    EXPECT_EQ(
        saved["applications"].toArray()[0].toObject()["faults"].toArray(),
        (QJsonArray{
            QJsonObject{{"element", "window:6"}, {"attribute", "AXTitle"}, {"error", -25204}},
            QJsonObject{{"element", "*"}, {"attribute", "AXSubrole"}, {"value", QJsonValue()}}}));
}

// One window starts just below the largest number, two have none and one holds 2; pressing More
// then opens a new window that also needs a number.
TEST_F(SaveTest, WindowNumbersNeverWrapPastTheLargest) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true,
        "windows": [{"number": 4294967294}, {}, {}, {"number": 2,
            "children": [{"role": "AXButton", "title": "More", "press": "newWindow"}]}]}]})");
    ASSERT_EQ(axPerformAction(element("window:2/button:More"), "AXPress"), AXError::success);
    // Traced: the blank windows take 4294967295 and then, with 2 already held, 1; the new window,
    // listed first, takes 3.
    QJsonArray numbers;
    for (const auto& w : application("com.example.a")["windows"].toArray())
        numbers.append(w.toObject()["number"]);
    // Past the largest number, the next free one from the bottom.
    EXPECT_EQ(numbers, (QJsonArray{3, qint64(4294967294), qint64(4294967295), 1, 2}));
    const QString path = folder() + "/numbers.json";
    ASSERT_TRUE(desktop().save(path));
    EXPECT_EQ(reloaded(path), desktop().toJson());
}

TEST_F(SaveTest, PidsNeverWrapPastTheLargest) {
    // Two running applications lack a pid and take one after the highest, 2147483646;
    // com.example.low is not running yet still holds pid 1.
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.high", "running": true, "pid": 2147483646},
        {"bundleIdentifier": "com.example.a", "running": true},
        {"bundleIdentifier": "com.example.b", "running": true},
        {"bundleIdentifier": "com.example.low", "pid": 1},
        {"bundleIdentifier": "com.example.c", "bundlePath": "/Applications/C.app"},
        {"bundleIdentifier": "com.example.d", "bundlePath": "/Applications/D.app"}]})");
    // Past the largest pid, the next one from the bottom that no application holds.
    EXPECT_EQ(application("com.example.a")["pid"], 2147483647.0);
    // a takes 2147483647. The next would pass the largest, so b goes back to the bottom, where low
    // holds 1, and gets 2. JSON numbers are doubles, hence 2.0.
    EXPECT_EQ(application("com.example.b")["pid"], 2.0);
    // Opening the two applications that are not running gives them pids at launch, continuing from
    // the bottom with 3 and then 4.
    for (const char* identifier : {"com.example.c", "com.example.d"})
        ASSERT_TRUE(workspace()->openApplication(*workspace()->urlForApplication(identifier)));
    EXPECT_EQ(application("com.example.c")["pid"], 3.0);
    EXPECT_EQ(application("com.example.d")["pid"], 4.0);
    const QString path = folder() + "/pids.json";
    ASSERT_TRUE(desktop().save(path));
    EXPECT_EQ(reloaded(path), desktop().toJson());
}

// A save that cannot be written whole (the disk is full) says so and keeps the old file.
TEST_F(SaveTest, ASaveOnAFullDiskKeepsTheOldFile) {
    // This first save writes a short file whose size becomes the size limit below.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true}]})");
    const QString path = folder() + "/full.json";
    ASSERT_TRUE(desktop().save(path));
    const QByteArray before = contents(path);
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true,
        "windows": [{"title": "A window whose title makes the file longer than before"}]}]})");
    {
        // The limit holds only inside this block, so the reads after it are unaffected; the longer
        // title makes the new JSON exceed it.
        TestSupport::FileSizeLimit full(before.size());
        const auto saved = desktop().save(path);
        ASSERT_FALSE(saved);
        // The message names the path, then the reason the system gave.
        EXPECT_EQ(saved.error(), path + ": cannot be saved: File too large");
    }
    EXPECT_EQ(contents(path), before);
    // Only full.json remains: nothing the failed save wrote along the way is left in the folder
    // under that prefix.
    EXPECT_EQ(QDir(folder()).entryList({"full.json*"}), QStringList{"full.json"});
}

TEST_F(SaveTest, AFailedSaveSaysWhy) {
    loadDesktop("{}");
    // The folder does not exist, so the file cannot be created.
    const QString path = folder() + "/no such folder/desktop.json";
    const auto saved = desktop().save(path);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().startsWith(path + ": cannot be saved: "))
        << saved.error().toStdString();
    // A failed save leaves nothing at the target path.
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace

TEST_F(SaveTest, TheJournalKeepsItsNewestEntriesUpToItsLimit) {
    // One pass runs exactly at the limit and one just past it, so exactly one entry is dropped in
    // the second pass.
    for (const qsizetype entries :
         {Simulated::maxJournalEntries, Simulated::maxJournalEntries + 1}) {
        SCOPED_TRACE(entries);
        QJsonArray journal;
        for (qsizetype i = 0; i < entries; ++i)
            journal.append(QJsonObject{{"event", "custom"}, {"n", i}});
        // Each entry is a custom event numbered by its position, so n shows which entries
        // survived.
        loadDesktop(QJsonDocument(QJsonObject{{"journal", journal}}).toJson());
        const QString path = folder() + "/journal.json";
        ASSERT_TRUE(desktop().save(path));
        const QJsonArray saved = reloaded(path)["journal"].toArray();
        ASSERT_EQ(saved.size(), Simulated::maxJournalEntries);
        // The oldest entries are the ones dropped.
        EXPECT_EQ(saved.first()["n"], entries - Simulated::maxJournalEntries);
        // The first kept n is entries minus the limit, 0 at the limit and 1 one past it; the last
        // is entries - 1.
        EXPECT_EQ(saved.last()["n"], entries - 1);
        // The live desktop is trimmed the same way, not only the file.
        EXPECT_EQ(desktop().toJson()["journal"].toArray(), saved);
    }
}

// A file the loader would refuse is never written: the old one stays as it was. Where the
// indented form would pass the limit, the compact one is written, so what loads saves again.
TEST_F(SaveTest, ASaveTakesTheCompactFormBeforeItPassesTheReadLimit) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true}]})");
    const QJsonDocument saved(desktop().toJson());
    // The byte sizes of the two forms set the limits of the rows below.
    const qint64 indented = saved.toJson(QJsonDocument::Indented).size();
    const qint64 compact = saved.toJson(QJsonDocument::Compact).size();
    struct Row {
        qint64 limit;
        QJsonDocument::JsonFormat written;
    };
    const QString path = folder() + "/sized.json";
    // A limit equal to the indented size still gets the indented form, one byte less switches to
    // compact, and the compact size itself is still enough, so the limit includes its own value.
    for (const Row& row :
         {Row{indented, QJsonDocument::Indented}, Row{indented - 1, QJsonDocument::Compact},
          Row{compact, QJsonDocument::Compact}}) {
        SCOPED_TRACE(row.limit);
        const auto result = desktop().save(path, row.limit);
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(contents(path), saved.toJson(row.written));
        EXPECT_EQ(reloaded(path), desktop().toJson());
    }

    // A known earlier file lets the refused save show that it left the target as it was.
    const QByteArray previous = "{}";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size());
    file.close();
    // At one byte below the compact size no form fits, so the save is refused.
    const auto refused = desktop().save(path, compact - 1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.error(),
        QStringLiteral("%1: cannot be saved: larger than %2 bytes, which would not load again")
            .arg(path)
            .arg(compact - 1));
    EXPECT_EQ(contents(path), previous);
}

// Past Desktop::maxIndentedBytes a desktop is saved compact whatever the limit, a quarter of
// the indented size, and loads again as it was.
TEST_F(SaveTest, ALargeDesktopIsSavedCompact) {
    QStringList windows;
    const QString padding(100, 'x');
    // 6000 windows with 100 characters of padding each push the compact JSON past
    // Desktop::maxIndentedBytes, which the assertion below checks.
    for (int number = 1; number <= 6000; ++number)
        windows << QStringLiteral(R"({"number": %1, "title": "Window %1 %2"})")
                       .arg(number)
                       .arg(padding);
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true,
        "windows": [)" +
                windows.join(',') + "]}]}");
    const QByteArray compact = QJsonDocument(desktop().toJson()).toJson(QJsonDocument::Compact);
    ASSERT_GT(compact.size(), Desktop::maxIndentedBytes);
    const QString path = folder() + "/large.json";
    // No limit is passed, yet the file must be the compact form byte for byte.
    ASSERT_TRUE(desktop().save(path));
    EXPECT_EQ(contents(path), compact);
    EXPECT_EQ(reloaded(path), desktop().toJson());
}
