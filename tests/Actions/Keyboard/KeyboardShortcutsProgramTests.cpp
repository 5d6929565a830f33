// The keyboard actions end to end: run by the built trevalk-shortcuts program against a
// desktop file, then the desktop as `desktop show` prints it.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "KeyboardActionFixture.h"
#include "Platform/Defaults/Defaults.h"

namespace {

// Drives the built command-line program as a child process against a desktop file in a temporary
// folder, then reads the resulting desktop back as JSON through the program's own `desktop show`
// command. The fixture skips every test when the executable is missing; otherwise it rewrites the
// desktop with automation granted before each test, so each test starts from the same file. Each
// run puts the desktop option ahead of the test's own arguments and collects the exit status and
// both output streams. The static helpers then pull window text, the journal's key events and a
// stored run count out of the results, and tests compare these before and after runs.
const QString program = TREVALK_BINARY_DIR "/bin/trevalk-shortcuts";

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

class KeyboardShortcutsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing or non-executable program skips the test instead of failing it. The desktop is
        // written only once the program is known to exist.
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "trevalk-shortcuts is not built at " << program.toStdString();
        writeDesktop("granted");
    }

    // Fills the fixture's desktop template. The first placeholder always gets "true" and the
    // second gets the given automation answer, such as "granted" or "denied". Truncating replaces
    // whatever an earlier run left, so a test can switch the answer part-way through.
    void writeDesktop(const char* automation) const {
        QFile file(desktopPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QString::fromUtf8(KeyboardActionTest::keyboardDesktop)
                       .arg("true", automation)
                       .toUtf8());
    }

    // Runs the program synchronously. The status is the exit code after a normal exit and -1 after
    // a crash, which matches Outcome's default.
    Outcome run(const QStringList& arguments) const {
        QProcess process;
        process.start(program, QStringList{"--desktop", desktopPath()} + arguments);
        process.closeWriteChannel();  // no terminal: confirmations are declined
        // A timeout is recorded as a failure that shows the arguments, but whatever output was
        // read is still returned.
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString desktopPath() const { return folder_.filePath("desktop.json"); }

    // Every look at the desktop is itself a program run. A non-zero status fails the check, and
    // output that does not parse gives an empty object, so later lookups fall back to their
    // defaults.
    QJsonObject desktopShown() const {
        const Outcome shown = run({"desktop", "show"});
        EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
        return QJsonDocument::fromJson(shown.out.toUtf8()).object();
    }
    // Searches every application's windows for the given number and returns the value of that
    // window's first child, which the tests treat as its text. "(no window)" tells a missing
    // window apart from an empty text.
    static QString textIn(const QJsonObject& desktop, int windowNumber) {
        for (const auto& app : desktop["applications"].toArray())
            for (const auto& window : app.toObject()["windows"].toArray())
                if (window.toObject()["number"].toInt() == windowNumber)
                    return window.toObject()["children"][0].toObject()["value"].toString();
        return "(no window)";
    }
    // The journal's key events as "code down|up flags(hex)".
    static QStringList keyEvents(const QJsonObject& desktop) {
        QStringList lines;
        for (const auto& entry : desktop["journal"].toArray()) {
            const QJsonObject event = entry.toObject();
            // Only entries whose event is "key" are kept. Flags are written in hex with no prefix,
            // so Shift alone reads "20000".
            if (event["event"] == "key")
                lines << QStringLiteral("%1 %2 %3")
                             .arg(event["code"].toInt())
                             .arg(event["down"].toBool() ? "down" : "up")
                             .arg(event["flags"].toInteger(), 0, 16);
        }
        return lines;
    }
    // Reads an integer under a fixed key from the platform's standard defaults file. A file that
    // cannot be opened counts as 0, so tests only compare the value before and after runs.
    static qint64 storedCount() {
        QFile file(Platform::Defaults::standardFilePath());
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return QJsonDocument::fromJson(file.readAll()).object()["562f48bf"].toInteger();
    }

    // A fresh temporary folder per test holds desktop.json, so tests never share a desktop file.
    QTemporaryDir folder_;
};

TEST_F(KeyboardShortcutsProgram, TypesTextAndPressesKeys) {
    // The text has quotes, a backslash, blank lines, leading blanks, a line starting with "--",
    // accented letters and a character beyond the basic plane, and all of it must reach the window
    // unchanged.
    const QString text =
        "Say \"hi\" \\ now\n\n  -- dash\n\u00DCn\u00EFc\u00F6d\u00E9 \U0001F600\n--";
    // The count is kept outside the temporary folder, so only its difference over the three runs
    // is checked.
    const qint64 countBefore = storedCount();
    Outcome typed =
        run({"run", "WexoTvk_SimulateTyping", "it=com.example.viewer", "characters=" + text});
    ASSERT_EQ(typed.status, 0) << typed.err.toStdString();
    EXPECT_EQ(typed.out, "");
    Outcome pressed = run({"run", "WexoTvk_SimulateNamedKeyPress", "namedKey=Return"});
    ASSERT_EQ(pressed.status, 0) << pressed.err.toStdString();
    // This run names the action by its display title and the key by its display name. With
    // modifiers enabled, Shift and Fn give 0x20000 + 0x800000 = 0x820000, the flags expected
    // below.
    pressed = run({"run", "Simulate Specific Key (\u03B2)", "namedKey=Cursor \u2190",
                   "modifiersStatus=enabled", "modShift=true", "modFn=true"});
    ASSERT_EQ(pressed.status, 0) << pressed.err.toStdString();

    const QJsonObject desktop = desktopShown();
    // Window 20 belongs to the viewer that the typing targeted. The Return press adds "\n" after
    // the typed text, and the arrow key changes no text.
    EXPECT_EQ(textIn(desktop, 20), text + "\n");
    EXPECT_EQ(textIn(desktop, 10), "");
    EXPECT_EQ(desktop["frontmost"], "com.example.viewer");
    // "S" is code 1 with the shift flag, and "a" is code 0 with no flags.
    EXPECT_EQ(keyEvents(desktop).mid(0, 4),
              QStringList({"1 down 20000", "1 up 20000", "0 down 0", "0 up 0"}));  // "Sa"
    // The journal ends with Return (code 36) and the left arrow (code 123) carrying 820000, so it
    // holds events from all three separate runs.
    EXPECT_EQ(keyEvents(desktop).mid(keyEvents(desktop).size() - 4),
              QStringList({"36 down 0", "36 up 0", "123 down 820000", "123 up 820000"}));
    // Each of the three successful runs adds exactly one.
    EXPECT_EQ(storedCount() - countBefore, 3);
}

TEST_F(KeyboardShortcutsProgram, ALongModifiedTextNeedsConfirmation) {
    // Eleven characters with Shift enabled is over the confirmation limit, so this run needs a
    // yes.
    const QStringList typing{"run", "WexoTvk_SimulateTyping", "characters=Hello World",
                             "modifiersStatus=enabled", "modShift=true"};
    const qint64 countBefore = storedCount();
    // With stdin closed the prompt is declined. The run exits with status 1, the cancellation
    // message goes to stderr, and nothing is typed or counted.
    const Outcome declined = run(typing);
    EXPECT_EQ(declined.status, 1);
    EXPECT_EQ(declined.err, "The action was cancelled because it was not confirmed.\n");
    EXPECT_EQ(textIn(desktopShown(), 10), "");
    EXPECT_EQ(storedCount(), countBefore);

    // --yes goes before the run command and answers the prompt. The text is typed lower-cased with
    // Shift held, which gives capitals.
    const Outcome confirmed = run(QStringList{"--yes"} + typing);
    ASSERT_EQ(confirmed.status, 0) << confirmed.err.toStdString();
    EXPECT_EQ(textIn(desktopShown(), 10), "HELLO WORLD");
    EXPECT_EQ(storedCount() - countBefore, 1);
}

TEST_F(KeyboardShortcutsProgram, FailuresReachTheUser) {
    // With automation denied, the platform's error text and number are passed through to stderr
    // unchanged.
    writeDesktop("denied");
    const Outcome denied = run({"run", "WexoTvk_SimulateTyping", "characters=abc"});
    EXPECT_EQ(denied.status, 1);
    EXPECT_EQ(denied.err, "Not authorized to send Apple events to System Events. (-1743)\n");

    // Activation fails before any key is posted. Because the journal persists between runs, an
    // empty key list shows that neither failed run posted anything.
    const Outcome broken =
        run({"run", "WexoTvk_SimulateNamedKeyPress", "it=com.example.broken", "namedKey=Return"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "The app couldn't be activated or launched\n");
    EXPECT_TRUE(keyEvents(desktopShown()).isEmpty());
}

TEST_F(KeyboardShortcutsProgram, TheKeyPickerListsTheSections) {
    // The options command lists a parameter's choices: section titles start at the beginning of a
    // line, and keys are indented by two blanks as code, tab, name.
    const Outcome options = run({"options", "WexoTvk_SimulateNamedKeyPress", "namedKey"});
    ASSERT_EQ(options.status, 0) << options.err.toStdString();
    QStringList sections;
    // Lines starting with a blank are keys and are skipped, which leaves only the section headings
    // in their order.
    for (const QString& line : options.out.split('\n'))
        if (!line.isEmpty() && !line.startsWith(' ')) sections << line;
    EXPECT_EQ(sections, QStringList({"Miscellaneous", "Navigation", "Cursor", "Function Keys",
                                     "Numeric Keypad", "JIS"}));
    // F5 is listed under its code, 96.
    EXPECT_TRUE(options.out.contains("  96\tF5\n"));
}

}  // namespace
