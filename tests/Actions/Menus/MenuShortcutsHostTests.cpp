// The menu and button actions end to end through the trevalk-shortcuts host, against a desktop
// file that each command reads and writes back.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include "Actions/ActionRegistry.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "Platform/Clock/ManualClock.h"
#include "Shortcuts/ShortcutsHost.h"

namespace {

// Exit status plus everything one host invocation wrote to its output and error streams.
struct Outcome {
    int status;
    QString out;
    QString err;
};

class MenuShortcutsHost : public ::testing::Test {
protected:
    void SetUp() override {
        // A manual clock lets post-action pauses pass without real waiting; TearDown clears it
        // again.
        Platform::setClock(clock_);
        desktopPath_ = folder_.filePath("desktop.json");
        // Copies the fixture into a temporary folder so that the host can write the journal back
        // without touching the shared fixture file.
        ASSERT_TRUE(QFile::copy(TREVALK_FIXTURES_DIR "/menus/desktop.json", desktopPath_));
        // QFile::copy carries over the source's permissions, so owner write access is set
        // explicitly for the host to save changes.
        QFile::setPermissions(desktopPath_, QFile::ReadOwner | QFile::WriteOwner);
        // The installed applications of the desktop file; the shared index is scanned only
        // once per process, maybe before any desktop was installed.
        InteractionTargetManager::resetShared(
            std::make_shared<InteractionTargetManager>(std::vector<InteractionTarget>{
                {"com.example.Agent", "Agent"},
                {"com.example.Broken", "Broken"},
                {"com.example.Editor", "Editor"},
                {"com.example.Idle", "Idle"},
            }));
    }
    // Restores the shared index and the clock so that later tests in the same process don't see
    // this desktop's apps or the manual clock.
    void TearDown() override {
        InteractionTargetManager::resetShared();
        Platform::setClock(nullptr);
    }

    // Every invocation is prefixed with --desktop and the copied file. Journal entries therefore
    // accumulate across all host calls within one test.
    Outcome host(QStringList arguments) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        Platform::Shortcuts::ShortcutsHost host(ActionRegistry::catalog(), outStream, errStream,
                                                [](const QString&) { return false; });
        arguments.prepend(desktopPath_);
        arguments.prepend("--desktop");
        const int status = host.execute(arguments);
        return {status, out, err};
    }

    // Writes contents into the temporary folder and returns the full path, which callers pass
    // after "@" as a parameter value.
    QString file(const QString& name, const QString& contents) {
        QFile f(folder_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents.toUtf8());
        return f.fileName();
    }

    // "press" and "pick" entries of the journal in the desktop file, as "event element".
    QStringList touched() const {
        QFile f(desktopPath_);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList entries;
        // Reads the journal after all of the test's commands, keeping only press and pick entries
        // in the order they were written.
        for (const auto& entry : QJsonDocument::fromJson(f.readAll())["journal"].toArray()) {
            const QString event = entry.toObject().value("event").toString();
            if (event == "press" || event == "pick")
                entries.append(event + " " + entry.toObject().value("element").toString());
        }
        return entries;
    }

private:
    QTemporaryDir folder_;
    QString desktopPath_;
    std::shared_ptr<Platform::ManualClock> clock_ = std::make_shared<Platform::ManualClock>();
};

TEST_F(MenuShortcutsHost, ReferencePrintedAsJsonIsTakenBack) {
    const auto get = host({"--json", "run", "WexoTvk_GetMenuItemReference", "it=com.example.Editor",
                           "title=Contacts..."});
    ASSERT_EQ(get.status, 0) << get.err.toStdString();
    const auto reference = QJsonDocument::fromJson(get.out.toUtf8()).object();
    EXPECT_EQ(reference["properties"]["path"], "Edit > AutoFill > Contacts…");
    // The JSON the --json run printed is saved unchanged and handed back as "@path" to the next
    // commands.
    const QString item = "@" + file("item.json", get.out);

    EXPECT_EQ(host({"run", "WexoTvk_TestMenuItemForX", "menuItem=" + item}).out, "true\n");
    // Here the action is named by its display title rather than its identifier. Its it=Agent is
    // overridden by the reference's app, as the Editor output shows.
    const auto select = host({"run", "Select Menu Item (β)", "it=com.example.Agent",
                              "selectionOption=reference", "menuItem=" + item});
    EXPECT_EQ(select.status, 0) << select.err.toStdString();
    // The output path keeps the ellipsis the reference carries, even though the lookup used triple
    // dots.
    EXPECT_EQ(select.out, "Editor: Edit > AutoFill > Contacts…\n");
    EXPECT_EQ(touched(), QStringList{"press menu:com.example.Editor:Edit/AutoFill/Contacts…"});
}

TEST_F(MenuShortcutsHost, RunsEachLookupAndReportsFailures) {
    // A success prints "App: path" for menu actions and "true" for a click. A failure exits with 1
    // and writes its message to the error stream. returnNothing gives status 0 with no output,
    // except when the app can't be launched. An invalid regex is reported as not found, and the
    // segmented case skips segments one and three yet still finds Find Next.
    const struct {
        QStringList arguments;
        int status;
        QString out;
        QString err;
    } cases[] = {
        {{"WexoTvk_SelectMenuItem", "it=.focussed", "selectionOption=path",
          "path= > File 􀆊Export>>  As PDF... > "},
         0,
         "Editor: File > Export > As PDF…\n",
         ""},
        {{"WexoTvk_SelectMenuItem", "it=com.example.Editor", "selectionOption=segmentedPath",
          "mainMenuItem=EDIT", "pathSegment2=find", "pathSegment4=FIND NEXT",
          "isFilterCaseInsensitive=true"},
         0,
         "Editor: Edit > Find > Find Next\n",
         ""},
        {{"WexoTvk_SelectMenuItem", "it=com.example.Editor", "title=^redo$",
          "titleFilterSelection=regex", "isFilterCaseInsensitive=true"},
         1,
         "",
         "The requested menu item is not active or enabled\n"},
        {{"WexoTvk_SelectMenuItem", "it=com.example.Editor", "title=(",
          "titleFilterSelection=regex"},
         1,
         "",
         "The requested menu item couldn't be found\n"},
        {{"WexoTvk_GetMenuItemReference", "it=com.example.Agent", "title=Copy",
          "errorHandlingOption=returnNothing"},
         0,
         "",
         ""},
        {{"WexoTvk_GetMenuItemReference", "it=com.example.Broken", "title=Copy",
          "errorHandlingOption=returnNothing"},
         1,
         "",
         "The app couldn't be activated or launched\n"},
        {{"WexoTvk_SelectMenuItemEitherOr", "it=com.example.Editor", "title1=Bold",
          "title2=Italic"},
         0,
         "Editor: Format > Italic\n",
         ""},
        {{"WexoTvk_ClickButton", "it=com.example.Editor", "title=Keep"}, 0, "true\n", ""},
        {{"WexoTvk_ClickButton", "it=com.example.Editor", "title=Archive All",
          "errorHandlingSelection=returnNothing"},
         0,
         "",
         ""},
        {{"WexoTvk_ClickButton", "it=com.example.Agent", "title=OK"},
         1,
         "",
         "The requested window couldn't be found\n"},
    };
    // Each case runs as a separate "run" command against the same desktop file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        auto arguments = c.arguments;
        arguments.prepend("run");
        const auto outcome = host(arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    // Only four presses reach the journal: failed runs and the returnNothing click press nothing,
    // and "Keep" presses the enabled button, which is recorded as Store.
    EXPECT_EQ(touched(), QStringList({
                             "press menu:com.example.Editor:File/Export/As PDF…",
                             "press menu:com.example.Editor:Edit/Find/Find Next",
                             "press menu:com.example.Editor:Format/Italic",
                             "press window:701/button:Store",
                         }));
}

TEST_F(MenuShortcutsHost, ShortcutFilePassesTheReferenceOn) {
    const auto outcome = host(
        {"--json", "run-shortcut", TREVALK_FIXTURES_DIR "/menus/menu-reference.shortcut.json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    const auto steps = QJsonDocument::fromJson(outcome.out.toUtf8()).array();
    // The printed array has one entry per step of the shortcut file, while only three of those
    // steps press anything.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(touched(), QStringList({
                             "press menu:com.example.Editor:Edit/AutoFill/Contacts…",
                             "press menu:com.example.Editor:Edit/Undo",
                             "press window:701/button:Send Now",
                         }));
}

}  // namespace
