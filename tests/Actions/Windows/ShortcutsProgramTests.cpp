// The three window actions through the trevalk-shortcuts command line, against the built-in
// desktop in a file, as a user runs them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include "Actions/ActionRegistry.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "Platform/Clock/ManualClock.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Simulated/Desktop.h"
#include "Shortcuts/ShortcutsHost.h"

namespace {

// What one command gives back: its exit status and all it wrote to standard output and standard
// error. The status stays -1 only until run stores what execute returned.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Each test works in its own temporary folder holding the desktop file, with a replaced clock and
// the installed applications of that desktop.
class ShortcutsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is replaced for the whole test and set back to null in TearDown.
        Platform::setClock(std::make_shared<Platform::ManualClock>());
        Platform::Defaults::standard();
        // "desktop reset" leaves the built-in desktop in the test's file, which the load just
        // below needs.
        ASSERT_EQ(run({"desktop", "reset"}).status, 0);
        // The installed applications are scanned once per process: scan this desktop's.
        auto desktop = Platform::Simulated::Desktop::load(desktopPath());
        ASSERT_TRUE(desktop.has_value());
        // The desktop is installed only while the shared manager scans; every later command loads
        // the file itself through --desktop.
        Platform::Simulated::Desktop::install(*desktop);
        InteractionTargetManager::resetShared();
        Platform::Simulated::Desktop::uninstall();
    }
    void TearDown() override {
        // An empty manager replaces the scanned one, so later tests in the same process don't see
        // this desktop's applications.
        InteractionTargetManager::resetShared(
            std::make_shared<InteractionTargetManager>(std::vector<InteractionTarget>{}));
        Platform::setClock(nullptr);
    }

    Outcome run(QStringList arguments) {
        // Each call builds a new host that writes into the Outcome's strings. It puts --desktop
        // and the test's file before the arguments, so every command reads the desktop the
        // previous one left. The tests expect status 0 on success, 1 when an action fails and 2 on
        // a usage error.
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        Platform::Shortcuts::ShortcutsHost host(ActionRegistry::catalog(), out, err,
                                                [](const QString&) { return false; });
        outcome.status = host.execute(QStringList{"--desktop", desktopPath()} + arguments);
        return outcome;
    }
    QString desktopPath() const { return folder_.filePath("desktop.json"); }
    QString writeFile(const QString& name, const QString& contents) {
        // Returns the full path, which tests pass as "@path"; the QFile flushes and closes when it
        // goes out of scope on return.
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.toUtf8());
        return file.fileName();
    }
    // The usage count as the shared defaults file holds it.
    static qint64 storedCount() {
        // The file is read directly rather than through Defaults, so the count seen is the one on
        // disk. A missing file counts as 0, and tests compare later counts with one taken first.
        QFile file(Platform::Defaults::standardFilePath());
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return QJsonDocument::fromJson(file.readAll()).object()["562f48bf"].toInteger();
    }

    QTemporaryDir folder_;
};

}  // namespace

TEST_F(ShortcutsProgram, ListsTheActions) {
    const QString listed = run({"actions"}).out;
    // The first three lines follow the catalog's order, each an identifier and a title separated
    // by a tab; the line count shows one line per action in the catalog.
    EXPECT_TRUE(
        listed.startsWith("WexoTvk_GetAppReference\tGet App (β)\n"
                          "WexoTvk_ListWindows\tGet Windows (β)\n"
                          "WexoTvk_FilterWindowsList\tFilter List of Windows (β)\n"))
        << listed.toStdString();
    EXPECT_EQ(listed.count('\n'), qsizetype(ActionRegistry::catalog().all().size()));
}

TEST_F(ShortcutsProgram, DescribesGetApp) {
    // describe accepts an action's title in place of its identifier.
    EXPECT_EQ(run({"describe", "Get App (β)"}).out,
              "WexoTvk_GetAppReference\tGet App (β)\n"
              "result: RunningAppEntity (Running App (Trevalk, static snapshot))\n"
              "\nit\n"
              "  type: InteractionTarget (Interaction Target (Trevalk, static snapshot))\n"
              "  title: App\n"
              "  description: Select the app.\n"
              "  default: none (required)\n"
              "  offered values: from NamedAppInteractionTargetsProvider\n");
}

TEST_F(ShortcutsProgram, DescribesTheWindowListsParameters) {
    struct Row {
        const char* action;
        const char* name;
        const char* title;
        QJsonValue description;
        QJsonValue defaultValue;
    };
    // JSON null is what --json gives for a parameter with no description or no default.
    const QJsonValue none = QJsonValue::Null;
    const Row rows[] = {
        {"WexoTvk_ListWindows", "it", "App", "The app whose windows you're interested in.", none},
        {"WexoTvk_ListWindows", "listSelection", "Which window(s) to return",
         "All windows: Returns all windows belonging to the app. When filtering is applied, "
         "returns the list of filter results.\n\nFirst window: Without filtering, this usually "
         "yields the frontmost window. When filtering is applied, returns the first window that "
         "fulfils the filter predicates.\n\nFocused window: In macOS, the front window of an "
         "application is usually the focused window, meaning it is the active window that "
         "receives user input. However, there are some exceptions and edge cases where this "
         "might not be true, such as when modal dialogs or alert windows are present.\n\nMain "
         "window: Many applications designate one specific window their main window.",
         "all"},
        {"WexoTvk_ListWindows", "typeSelection", "Filter by window type",
         "Floating windows are windows like palettes, for example the media information window "
         "in Preview. Only available when choosing \"all windows\" or \"first window\".",
         "noFiltering"},
        {"WexoTvk_ListWindows", "titleFilterSelection", "Filter by window title",
         "Setting this to anything other than \"no\" enables filtering window by their title. "
         "(Not available when choosing frontmost or main window.)",
         "noFiltering"},
        {"WexoTvk_ListWindows", "title", "Title filter string",
         "Filter the results by this title string as specified by the 'Filter by window title' "
         "parameter. (Only available when filtering by window title is enabled.)",
         ""},
        {"WexoTvk_ListWindows", "isTitleFilterCaseInsensitive", "Case-insensitive filtering",
         "Enable if lowercase and uppercase shouldn't make a difference. (Only available when "
         "filtering by window title is enabled.)",
         false},
        {"WexoTvk_ListWindows", "visibilitySelection", "Filter by visibility",
         "Only available when choosing \"all windows\" or \"first window\".", "noFiltering"},
        {"WexoTvk_FilterWindowsList", "windows", "Windows References",
         "The list of windows to be filtered.", none},
        {"WexoTvk_FilterWindowsList", "listSelection", "Which window",
         "Should the action returns all windows or just the first one from the list?\n\nIf "
         "filtering is applied, the selection all/first will be made on the list of windows "
         "that made it through the filter.",
         "all"},
        {"WexoTvk_FilterWindowsList", "typeSelection", "Filter by window type", none,
         "noFiltering"},
        {"WexoTvk_FilterWindowsList", "titleFilterSelection", "Filter by window title",
         "Setting this to anything other than \"no\" enables filtering window by their title.",
         "noFiltering"},
        {"WexoTvk_FilterWindowsList", "title", "Title filter string",
         "Filter the results by this title string as specified by the 'Filter by window title' "
         "parameter. (Only available when filtering by window title is enabled.)",
         ""},
        {"WexoTvk_FilterWindowsList", "isTitleFilterCaseInsensitive", "Case-insensitive filtering",
         "Enable if lowercase and uppercase shouldn't make a difference. (Only available when "
         "filtering by window title is enabled.)",
         false},
        {"WexoTvk_FilterWindowsList", "visibilitySelection", "Filter by visibility", none,
         "noFiltering"},
    };
    std::map<QString, QJsonArray> parameters;
    // The JSON form of describe is parsed for each action; the rows must list the parameters in
    // the order it gives them.
    for (const char* action : {"WexoTvk_ListWindows", "WexoTvk_FilterWindowsList"})
        parameters[action] =
            QJsonDocument::fromJson(run({"--json", "describe", action}).out.toUtf8())
                .object()["parameters"]
                .toArray();
    std::map<QString, int> index;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + row.name);
        // index counts, per action, the rows already checked; operator[] starts each map entry at
        // an empty array and at 0.
        const QJsonObject parameter = parameters[row.action][index[row.action]++].toObject();
        EXPECT_EQ(parameter["name"].toString(), row.name);
        EXPECT_EQ(parameter["title"].toString(), row.title);
        EXPECT_EQ(parameter["description"], row.description);
        EXPECT_EQ(parameter["default"], row.defaultValue);
    }
    // The final counts show each action has exactly the listed parameters, with none left
    // unchecked.
    EXPECT_EQ(index["WexoTvk_ListWindows"], parameters["WexoTvk_ListWindows"].size());
    EXPECT_EQ(index["WexoTvk_FilterWindowsList"], parameters["WexoTvk_FilterWindowsList"].size());
}

TEST_F(ShortcutsProgram, SummariesSwitchOnTheListAndTitleChoices) {
    // A real TextPad window, saved as JSON, later gives the filter action its windows through
    // "@file".
    const QString windows = run({"--json", "run", "WexoTvk_ListWindows", "it=com.example.TextPad",
                                 "listSelection=first"})
                                .out;
    const QString windowsFile = writeFile("windows.json", windows);
    struct Case {
        QStringList arguments;
        const char* shown;
    };
    // Where a value is missing the sentence shows the parameter's title, such as "App", "Windows
    // References" or "Title filter string". The focused and main selections drop the filter lines
    // even when a title filter is given.
    const Case cases[] = {
        {{"Get App (β)", "it=com.example.Postbox"}, "Get app Postbox\n"},
        {{"Get App (β)"}, "Get app App\n"},
        {{"WexoTvk_ListWindows", "it=com.example.Postbox"},
         "Get all windows in Postbox\nFilter by window type: no\nFilter by visibility: no\n"
         "Filter by window title: no\n"},
        {{"WexoTvk_ListWindows", "it=.focussed", "listSelection=first",
          "titleFilterSelection=beginsWith", "title=Draft", "typeSelection=standard"},
         "Get the first window in frontmost app\nFilter by window type: standard window\n"
         "Filter by visibility: no\nFilter by window title: begins with …\n"
         "Title filter string: Draft\nCase-insensitive filtering: false\n"},
        {{"WexoTvk_ListWindows", "listSelection=focused", "titleFilterSelection=contains"},
         "Get the focused window in App\n"},
        {{"WexoTvk_ListWindows", "listSelection=main", "it=com.example.Postbox"},
         "Get the main window in Postbox\n"},
        {{"WexoTvk_FilterWindowsList"},
         "From the list Windows References, get all windows\nFilter by window type: no\n"
         "Filter by visibility: no\nFilter by window title: no\n"},
        {{"WexoTvk_FilterWindowsList", "windows=@" + windowsFile, "listSelection=first",
          "titleFilterSelection=regex", "isTitleFilterCaseInsensitive=true"},
         "From the list TextPad: Notes.txt, get the first window\nFilter by window type: no\n"
         "Filter by visibility: no\nFilter by window title: matches regular expression …\n"
         "Title filter string: Title filter string\nCase-insensitive filtering: true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A summary is printed as lines: first the sentence, then one "title: value" line for each
        // parameter the sentence leaves out.
        const Outcome outcome = run(QStringList{"summary"} + c.arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, c.shown);
    }
}

TEST_F(ShortcutsProgram, PickersOfferTargetsAndCases) {
    // The target picker lists running apps, then installed ones, each as identifier and name;
    // MenuClock and Sketchbook appear only as installed.
    EXPECT_EQ(run({"options", "WexoTvk_GetAppReference", "it"}).out,
              "Running apps\n"
              "  com.example.Abacus\tAbacus\n  com.example.Postbox\tPostbox\n"
              "  com.example.TextPad\tTextPad\n  com.example.Voyager\tVoyager\n"
              "Installed apps\n"
              "  com.example.Abacus\tAbacus\n  com.example.MenuClock\tMenuClock\n"
              "  com.example.Postbox\tPostbox\n  com.example.Sketchbook\tSketchbook\n"
              "  com.example.TextPad\tTextPad\n  com.example.Voyager\tVoyager\n");
    // Get Windows offers the dynamic ".focussed" target before the running apps.
    EXPECT_TRUE(run({"options", "Get Windows (β)", "it"})
                    .out.startsWith("Dynamic\n  .focussed\tfrontmost app\nRunning apps\n"));
    EXPECT_EQ(run({"options", "WexoTvk_FilterWindowsList", "listSelection"}).out,
              "all\tall windows\nfirst\tthe first window\n");
    // The windows parameter offers nothing to pick, and asking for its options is a usage error
    // with status 2.
    EXPECT_EQ(run({"options", "WexoTvk_FilterWindowsList", "windows"}).status, 2);
}

TEST_F(ShortcutsProgram, RunsEndToEndAndCountsInTheSharedDefaults) {
    // Each successful run adds one to the stored count, so after the four runs here, the --json
    // listing included, it stands 4 above where it started.
    const qint64 before = storedCount();
    Outcome outcome = run({"run", "WexoTvk_GetAppReference", "it=com.example.Sketchbook"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, "Sketchbook\n");
    EXPECT_EQ(storedCount(), before + 1);

    // The next run sees the application launched by the last one.
    outcome = run({"run", "WexoTvk_ListWindows", "it=.focussed"});
    EXPECT_EQ(outcome.out, "Sketchbook: Untitled Sketch\n");
    EXPECT_EQ(storedCount(), before + 2);

    outcome = run({"--json", "run", "WexoTvk_ListWindows", "it=com.example.TextPad"});
    const QString listed = writeFile("listed.json", outcome.out);
    // The listed TextPad windows go back in through a file, and the minimized filter leaves only
    // "TextPad: Untitled".
    outcome = run({"run", "WexoTvk_FilterWindowsList", "windows=@" + listed,
                   "visibilitySelection=minimized"});
    EXPECT_EQ(outcome.out, "TextPad: Untitled\n");
    EXPECT_EQ(storedCount(), before + 4);
}

TEST_F(ShortcutsProgram, AFailureShowsTheActionsMessageAndExitsWithOne) {
    const qint64 before = storedCount();
    // ".systemwide" can't be activated or launched; the action's own message goes to standard
    // error, nothing goes to standard output, and the status is 1.
    const Outcome outcome = run({"run", "Get Windows (β)", "it=.systemwide"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "The app couldn't be activated or launched\n");
    EXPECT_EQ(storedCount(), before + 1);  // Get Windows counts before it looks
}

TEST_F(ShortcutsProgram, UsageErrorsNameTheParameter) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // All of these give status 2 with a message naming the parameter, whether the value is
    // missing, unknown, wrongly cased or of the wrong shape. This includes an empty JSON array
    // given as an InteractionTarget. The unchanged count at the end shows that none of them
    // counted a run.
    const Case cases[] = {
        {{"run", "WexoTvk_ListWindows"}, "missing value for \"it\" (App)"},
        {{"run", "WexoTvk_GetAppReference", "it=com.example.gone"},
         "parameter \"it\": no InteractionTarget with identifier \"com.example.gone\""},
        {{"run", "WexoTvk_ListWindows", "it=.focussed", "listSelection=Focused"},
         "parameter \"listSelection\": \"Focused\" is not one of all, first, focused, main"},
        {{"run", "WexoTvk_FilterWindowsList", "windows=Inbox"},
         "parameter \"windows\": expected the JSON of a WindowEntity (inline or @file)"},
        {{"run", "WexoTvk_FilterWindowsList"}, "missing value for \"windows\""},
        {{"run", "WexoTvk_ListWindows", "it=@" + writeFile("list.json", "[]")},
         "parameter \"it\": expected the JSON of an InteractionTarget"},
    };
    const qint64 before = storedCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
    }
    EXPECT_EQ(storedCount(), before);
}

TEST_F(ShortcutsProgram, TheSampleShortcutsRunOnTheBuiltInDesktop) {
    // The samples are read from the examples folder of the source tree.
    const QDir examples(QStringLiteral(TREVALK_SOURCE_DIR) + "/examples");
    Outcome outcome =
        run({"--yes", "run-shortcut", examples.filePath("list-and-filter-windows.shortcut.json")});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Each step prints its index and title, then one line for each window or app it returned.
    EXPECT_EQ(outcome.out,
              "[0] Get Windows (β)\n"
              "TextPad: Notes.txt\nTextPad: Untitled\nTextPad: Save changes?\n"
              "[1] Filter List of Windows (β)\n"
              "TextPad: Notes.txt\nTextPad: Save changes?\n"
              "[2] Filter List of Windows (β)\n"
              "TextPad: Untitled\n");
    outcome =
        run({"--yes", "run-shortcut", examples.filePath("app-and-floating-windows.shortcut.json")});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out,
              "[0] Get App (β)\nVoyager\n"
              "[1] Get Windows (β)\nVoyager: Downloads\n"
              "[2] Get Windows (β)\nVoyager: Start Page\n");
}

// The sample shortcuts run on the desktop that earlier runs left, as on the user's copy: each
// one twice in a row, every run to its end.
TEST_F(ShortcutsProgram, EachSampleShortcutRunsAgainOnTheSameDesktop) {
    const QDir examples(QStringLiteral(TREVALK_SOURCE_DIR) + "/examples");
    // Every sample shortcut file in examples is run, and the test fails if there is none.
    const QStringList shortcuts = examples.entryList({"*.shortcut.json"}, QDir::Files);
    ASSERT_FALSE(shortcuts.isEmpty());
    for (const QString& shortcut : shortcuts)
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(QStringLiteral("%1, run %2").arg(shortcut).arg(run).toStdString());
            const Outcome outcome =
                this->run({"--yes", "run-shortcut", examples.filePath(shortcut)});
            // A second run must succeed on the desktop the first run left.
            EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        }
}

// Each filter step takes every earlier result, so its list doubles from step to step; the
// run ends at the first step whose list passes the limit, naming it.
TEST_F(ShortcutsProgram, AShortcutWhoseListsDoubleEndsAtTheStepPastTheLimit) {
    // Step 0 lists Postbox's windows; each step from 1 to 29 filters a list made of one reference
    // to every earlier step's result.
    QJsonArray steps{QJsonObject{{"action", "WexoTvk_ListWindows"},
                                 {"parameters", QJsonObject{{"it", "com.example.Postbox"}}}}};
    for (int step = 1; step < 30; ++step) {
        QJsonArray earlier;
        // {"result": i} refers to the result of step i.
        for (int i = 0; i < step; ++i) earlier.append(QJsonObject{{"result", i}});
        steps.append(QJsonObject{{"action", "WexoTvk_FilterWindowsList"},
                                 {"parameters", QJsonObject{{"windows", earlier}}}});
    }
    const QString file =
        writeFile("doubling.shortcut.json",
                  QString::fromUtf8(QJsonDocument(QJsonObject{{"steps", steps}}).toJson()));
    const Outcome outcome = run({"run-shortcut", file});
    // The limit ends the run as a usage error, with status 2, after the earlier steps have printed
    // their output.
    EXPECT_EQ(outcome.status, 2);
    // Postbox has two windows: step N takes 2^N of them, 8192 at step 13, 16384 at step 14.
    EXPECT_EQ(outcome.err.toStdString(),
              "trevalk-shortcuts: step [14] WexoTvk_FilterWindowsList: parameter \"windows\": "
              "more than 10000 items in one list\n");
    // Steps 0 to 13 ran: a heading each and one line per window, 2 + 2 + 4 + ... + 8192.
    EXPECT_TRUE(outcome.out.contains("[13] Filter List of Windows (β)\n"));
    EXPECT_FALSE(outcome.out.contains("[14]"));
    // The window lines add up to 2 + 16382 = 16384, and with 14 headings the output has 14 + 16384
    // lines.
    EXPECT_EQ(outcome.out.count('\n'), 14 + 16384);
}
