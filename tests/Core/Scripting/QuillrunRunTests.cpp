/*
 * Runs AppleScript bodies through Quillrun against a simulated desktop and checks what comes back:
 * the decoded text payload, the error type and message for each kind of failure, the text typed
 * into simulated windows, and the per-run script files under the Temp folder of the application
 * scripts folder. Before each test the fixture removes that folder, routes captured errors into a
 * locked list and loads the desktop; after each test it clears the capture and removes Temp and
 * the folder again. The static run helper builds a Quillrun from a body and arguments, wraps it
 * with buildScript and runs it. Tests whose bodies call delay swap the global clock for one whose
 * sleeps act while that run's script is in flight, and restore the previous clock before
 * asserting.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <mutex>
#include <thread>

#include "Core/Scripting/Quillrun.h"
#include "Core/Scripting/ScriptFile.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Clock/Clock.h"
#include "Platform/Log/ErrorCapture.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Scripting/UserScriptTask.h"
#include "QStringPrinting.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace std::chrono_literals;
using Platform::LogLevel;

// The desktop JSON template: load() fills %1 with the accessibility flag and %2 with the
// automation state through QString::arg. Two running applications each have one window with one
// focused, empty text area: window 10 in the frontmost Editor and window 20 in Viewer, which
// typedInto reads back.
const char* const desktopJson = R"({
  "permissions": { "accessibility": %1, "automation": "%2" },
  "frontmost": "com.example.editor",
  "applications": [
    { "bundleIdentifier": "com.example.editor", "name": "Editor", "running": true, "pid": 600,
      "windows": [ { "number": 10, "title": "Notes", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] },
    { "bundleIdentifier": "com.example.viewer", "name": "Viewer", "running": true, "pid": 700,
      "windows": [ { "number": 20, "title": "Page", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] }
  ]
})";

// Removes a folder, or only the link when it is one.
void removeEntry(const QString& path) {
    const QFileInfo info(path);
    // The link test comes first because QFileInfo follows links, so a link to a folder would also
    // report isDir, and removeRecursively would then empty the folder it points to, such as a
    // QTemporaryDir or /proc.
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

// Fixture shared by every test here; folder_ is the application scripts folder, and temp() is the
// Temp folder below it, where the tests look for script files.
class QuillrunRunTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        // TheApplicationScriptsFolderCannotBeMade points XDG_DATA_HOME at a plain file and expects
        // unableToLocateApplicationScriptsFolder, so the runner places its folder below this
        // variable as well.
        folder_ = qEnvironmentVariable("XDG_DATA_HOME") + "/com.wexo.trevalk/Application Scripts";
        // Starts each test without leftovers or links from an earlier one;
        // ABlankScriptWritesNothing relies on the folder not existing.
        removeEntry(folder_);
        // Errors may be captured from several threads at once, as in
        // RunsInTheSameInstantKeepTheirOwnFiles, so the list is only touched under mutex_.
        Platform::setErrorCapture([this](const Platform::CapturedError& error) {
            std::lock_guard lock(mutex_);
            captured_.push_back(error);
        });
        // Defaults: accessibility granted and automation "granted".
        load();
    }
    void TearDown() override {
        // Cleared first so the callback, which holds this, cannot run once the fixture is gone.
        Platform::setErrorCapture({});
        // Temp goes on its own first so that a link placed there is removed as a link before its
        // parent folder is removed.
        removeEntry(temp());
        removeEntry(folder_);
    }

    // Replaces the whole simulated desktop; tests call it again mid-test to change permissions
    // between runs.
    void load(bool accessibility = true, const char* automation = "granted") {
        loadDesktop(
            QString::fromUtf8(desktopJson).arg(accessibility ? "true" : "false", automation));
    }

    QString temp() const { return folder_ + "/Temp"; }

    // Static so capture-less lambdas can call it. Arguments go in twice: argsSorted keeps their
    // given order and args holds them by key; ArgumentsTravelInOrderAsTheEventsList passes a=1,
    // b=2 and gets b, a, b & a back as "2", "1", "21".
    static QStringList run(const QString& body, const Quillrun::ArgumentPairs& arguments = {},
                           std::stop_token stop = {}) {
        Quillrun runner;
        runner.appleScript = body;
        runner.argsSorted = arguments;
        for (const auto& [key, value] : arguments) runner.args.insert(key, value);
        // A default stop token never has a stop requested, so only AStopRequestEndsTheRun cancels
        // a run.
        return runner.run(runner.buildScript(), stop);
    }

    // The error a run throws, as the user would read it, with its dynamic type checked.
    template <class E>
    std::optional<E> failure(const std::function<void()>& body) {
        try {
            body();
        } catch (const E& error) {
            return error;
        } catch (const std::exception& other) {
            ADD_FAILURE() << "unexpected error: " << other.what();
        }
        return std::nullopt;
    }

    QStringList scriptFiles() const {
        // Hidden and System entries are listed too, so a dot-named script would count; folders are
        // not listed, which is why the blocked script in
        // AFileThatCannotBeRemovedLeavesTheOutcomeAndIsReported is counted separately.
        return QDir(temp()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Returns a copy taken under the lock, so callers can index it while other threads still
    // capture.
    std::vector<Platform::CapturedError> captured() {
        std::lock_guard lock(mutex_);
        return captured_;
    }
    QString typedInto(quint32 windowNumber) const {
        // The first child of each window in desktopJson is its only text area, whose value
        // collects the typed characters.
        return window(windowNumber)["children"].toArray()[0].toObject()["value"].toString();
    }

    QString folder_;
    std::mutex mutex_;
    // Filled by the error capture, read through captured() and cleared under mutex_ between the
    // cases of one test.
    std::vector<Platform::CapturedError> captured_;
};

TEST_F(QuillrunRunTest, ReturnsTheDecodedPayload) {
    // Escaped quotes, a slash and a non-ASCII letter come back unchanged; both runs leave no
    // script file and capture no error.
    EXPECT_EQ(run("return success({\"a\", \"b \\\"c\\\" / d\", \"\u00E9\"})"),
              (QStringList{"a", "b \"c\" / d", "\u00E9"}));
    EXPECT_EQ(run("return success()"), QStringList{});
    EXPECT_TRUE(scriptFiles().isEmpty());
    EXPECT_TRUE(captured().empty());
}

TEST_F(QuillrunRunTest, ArgumentsTravelInOrderAsTheEventsList) {
    EXPECT_EQ(run("return success({b, a, b & a})", {{"a", "1"}, {"b", "2"}}),
              (QStringList{"2", "1", "21"}));
}

TEST_F(QuillrunRunTest, TheTemplatesNullReplacementRunsAsWritten) {
    // Nulls in lists and records become missing value, which the serialiser writes as null;
    // the text "null" stays a text.
    const QStringList inner = run(
        "return success({my jsonStringify({\"null\", null, {k:null, r:{m:null}}, {null, 1}})})");
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(inner[0].toUtf8()).array(),
              (QJsonArray{"null", QJsonValue(),
                          QJsonObject{{"k", QJsonValue()}, {"r", QJsonObject{{"m", QJsonValue()}}}},
                          QJsonArray{QJsonValue(), 1}}));
    // Lists inside records are left as they are, and a null there cannot be written.
    const auto error = failure<QuillrunError>([] { run("return success({k:{null, 1}})"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::jsonEncodingFailed);
    EXPECT_EQ(error->localizedDescription(), "Value couldn't be JSON encoded");
}

// Addressing application processes needs automation permission in the simulation, which the
// default desktop grants.
TEST_F(QuillrunRunTest, TheOnboardingTestSucceedsWithAutomationGranted) {
    EXPECT_EQ(run("set x to first application process\nreturn success()"), QStringList{});
}

TEST_F(QuillrunRunTest, APermissionDeniedAtEitherStepReachesTheCaller) {
    // With automation denied the first step fails; with automation granted but accessibility off,
    // the keystroke fails instead. Both reach the caller as ScriptError with the system's number
    // and text, and the run still removes its script.
    load(true, "denied");
    const auto automation = failure<Platform::ScriptError>(
        [] { run("set x to first application process\nreturn success()"); });
    ASSERT_TRUE(automation);
    EXPECT_EQ(automation->localizedDescription(),
              "Not authorized to send Apple events to System Events. (-1743)");

    load(false, "granted");
    const auto accessibility =
        failure<Platform::ScriptError>([] { run("keystroke \"a\"\nreturn success()"); });
    ASSERT_TRUE(accessibility);
    EXPECT_EQ(accessibility->number(), 1002);
    EXPECT_EQ(accessibility->localizedDescription(),
              "System Events got an error: " + Wexo::App::name() +
                  " is not allowed to send keystrokes. (1002)");
    EXPECT_TRUE(scriptFiles().isEmpty());
}

// Pairs the number given to failure() in a body with the runtime error case it must raise.
struct CodeCase {
    int code;
    AppleScriptRuntimeError::Case expected;
};

TEST_F(QuillrunRunTest, FailureCodesBecomeRuntimeErrors) {
    // Codes 0, 1, 2, 3 and 5 each have their own case; 4, 7 and -1 all map to unknownError.
    const CodeCase cases[] = {{0, AppleScriptRuntimeError::automationPermissionDenied},
                              {1, AppleScriptRuntimeError::missingReturnValue},
                              {2, AppleScriptRuntimeError::noOpenWindows},
                              {3, AppleScriptRuntimeError::tabNotFound},
                              {4, AppleScriptRuntimeError::unknownError},
                              {5, AppleScriptRuntimeError::windowNotFound},
                              {7, AppleScriptRuntimeError::unknownError},
                              {-1, AppleScriptRuntimeError::unknownError}};
    for (const CodeCase& c : cases) {
        const auto error = failure<AppleScriptRuntimeError>(
            [&] { run(QStringLiteral("return failure(%1)").arg(c.code)); });
        ASSERT_TRUE(error) << c.code;
        EXPECT_EQ(*error, AppleScriptRuntimeError(c.expected)) << c.code;
    }
    EXPECT_TRUE(scriptFiles().isEmpty());
}

TEST_F(QuillrunRunTest, ABodyThatNeverReturnsEndsInTheAutomationMessage) {
    // A body that ends without success or failure raises the same case and message as failure(0),
    // with error code 0.
    const auto error = failure<AppleScriptRuntimeError>([] { run("set x to 1"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(),
              Wexo::App::name() +
                  " needs access to control the selected app. That permission was denied. Please "
                  "go to System Settings \u2192 Privacy & Security \u2192 Automation, open " +
                  Wexo::App::name() + "'s list, and manually enable control.");
    EXPECT_EQ(error->errorCode(), 0);
}

// Errors AppleScript raises are sorted by their description: an item out of range becomes
// elementNotFound, a syntax error or an undefined variable becomes malformedScript, and an
// application reference in the payload becomes jsonEncodingFailed. Anything else stays a
// ScriptError whose text joins the message and number, as in "custom (99)".
TEST_F(QuillrunRunTest, ScriptErrorsAreMappedByTheirDescription) {
    const auto missing = failure<QuillrunError>([] { run("return item 3 of {1}"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, QuillrunError::elementNotFound);
    EXPECT_EQ(missing->localizedDescription(), "The requested UI element couldn't be found");

    const auto syntax = failure<QuillrunError>([] { run("set x to"); });
    ASSERT_TRUE(syntax);
    EXPECT_EQ(*syntax, QuillrunError::malformedScript);

    const auto undefined = failure<QuillrunError>([] { run("return success({y})"); });
    ASSERT_TRUE(undefined);
    EXPECT_EQ(*undefined, QuillrunError::malformedScript);  // -2753

    const auto json =
        failure<QuillrunError>([] { run("return success({application \"Editor\"})"); });
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, QuillrunError::jsonEncodingFailed);

    const auto other = failure<Platform::ScriptError>([] { run("error \"custom\" number 99"); });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->localizedDescription(), "custom (99)");
    EXPECT_TRUE(scriptFiles().isEmpty());
}

TEST_F(QuillrunRunTest, MalformedResults) {
    Platform::LogCapture log;
    // Bodies that bypass success and failure: plain text, a one-item list, two items, a list as
    // the third item, and no value. All give malformedScriptResult, and each of the three log
    // lines checked below appears exactly once.
    for (const char* body : {"return \"just text\"", "return {true}", "return {true, \"\"} & {}",
                             "return {true, \"\", {1}}", "return"}) {
        const auto error = failure<QuillrunError>([&] { run(body); });
        ASSERT_TRUE(error) << body;
        EXPECT_EQ(*error, QuillrunError::malformedScriptResult) << body;
        EXPECT_EQ(error->localizedDescription(), "Malformed result");
    }
    const auto errors = log.messages(LogLevel::error, "Quillrun");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "resultEventDescriptor.numberOfItems: 0"),
              1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "resultEventDescriptor.numberOfItems: 1"),
              1);
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "Malformed script result: [ 'true', 'utxt'(\"\") ]"),
              1);
    EXPECT_TRUE(scriptFiles().isEmpty());
}

TEST_F(QuillrunRunTest, APayloadThatIsNoJsonListOfTexts) {
    Platform::LogCapture log;
    // The result has the success shape, but its payload is a list of numbers, text that is not
    // JSON, or a JSON object; each fails decoding with StringError and one error logged under
    // "String", three in all.
    for (const char* body : {"return success({1, 2})", "return {true, \"\", \"not json\"}",
                             "return {true, \"\", \"{}\"}"}) {
        const auto error = failure<StringError>([&] { run(body); });
        ASSERT_TRUE(error) << body;
        EXPECT_EQ(*error, StringError::unableToDecodeJSON);
    }
    EXPECT_EQ(log.messages(LogLevel::error, "String").size(), 3u);
    EXPECT_TRUE(scriptFiles().isEmpty());
}

TEST_F(QuillrunRunTest, ABlankScriptWritesNothing) {
    Platform::LogCapture log;
    Quillrun runner;
    // Passed straight to run without buildScript: a body of whitespace only is refused before
    // anything touches disk, so the application scripts folder is never created.
    const auto error = failure<QuillrunError>([&] { runner.run(" \n\t\r\n"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::missingScript);
    EXPECT_EQ(error->localizedDescription(), "Missing job");
    EXPECT_EQ(log.messages(LogLevel::error, "Quillrun"),
              std::vector<QString>{"No script passed in during initialization"});
    EXPECT_FALSE(QFileInfo::exists(folder_));
}

// A plain file sits where Temp should be, so making the folder fails; this logs only the error's
// name, captures nothing, and leaves the file in place.
TEST_F(QuillrunRunTest, AFileWhereTempShouldBe) {
    ASSERT_TRUE(QDir().mkpath(folder_));
    QFile file(temp());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Platform::LogCapture log;
    const auto error = failure<QuillrunError>([] { run("return success()"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::unableToCreateTempFolder);
    EXPECT_EQ(error->localizedDescription(),
              Wexo::App::name() +
                  " wasn't able to write a temporary folder. There might be a permissions problem. "
                  "Please open the app and press the \"Set up " +
                  Wexo::App::name() + "\" button to set it up again.");
    EXPECT_EQ(log.messages(LogLevel::error, "Quillrun"),
              std::vector<QString>{"QuillrunError.unableToCreateTempFolder"});
    EXPECT_TRUE(captured().empty());
    EXPECT_TRUE(QFileInfo(temp()).isFile());
}

// A folder nothing can be created in, not even by the superuser.
const QString unwritableFolder = "/proc/self/fdinfo";

TEST_F(QuillrunRunTest, TempCannotBeCreated) {
    if (!QFileInfo(unwritableFolder).isDir()) GTEST_SKIP() << "no /proc on this machine";
    QDir().mkpath(QFileInfo(folder_).path());
    // The application scripts folder is itself a link into /proc, so making Temp inside it fails
    // with a system error, which is captured once.
    ASSERT_TRUE(QFile::link(unwritableFolder, folder_));
    Platform::LogCapture log;
    const auto error = failure<QuillrunError>([] { run("return success()"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::unableToCreateTempFolder);
    ASSERT_EQ(captured().size(), 1u);
    EXPECT_TRUE(captured()[0].description.contains("Temp"));
    // The system's own error, as making the folder there gives it.
    errno = 0;
    EXPECT_NE(::mkdir(QFile::encodeName(temp()).constData(), 0777), 0);
    const int code = errno;
    EXPECT_EQ(captured()[0].domain, "NSPOSIXErrorDomain");
    EXPECT_EQ(captured()[0].code, code);
    EXPECT_TRUE(captured()[0].description.endsWith(QString::fromLocal8Bit(std::strerror(code))))
        << captured()[0].description.toStdString();
}

TEST_F(QuillrunRunTest, TheScriptFileCannotBeWritten) {
    if (!QFileInfo(unwritableFolder).isDir()) GTEST_SKIP() << "no /proc on this machine";
    ASSERT_TRUE(QDir().mkpath(folder_));
    // Here Temp exists, as a link into /proc, so creating it succeeds and writing the script file
    // fails instead; the captured description is also the only line logged.
    ASSERT_TRUE(QFile::link(unwritableFolder, temp()));
    Platform::LogCapture log;
    const auto error = failure<QuillrunError>([] { run("return success()"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::unableToWrite);
    EXPECT_EQ(error->localizedDescription(),
              Wexo::App::name() +
                  " wasn't able to write a temporary file. There might be a permissions problem. "
                  "Please open the app and press the \"Set up " +
                  Wexo::App::name() + "\" button to set it up again.");
    ASSERT_EQ(captured().size(), 1u);
    EXPECT_EQ(log.messages(LogLevel::error, "Quillrun"),
              std::vector<QString>{captured()[0].description});
}

TEST_F(QuillrunRunTest, TheScriptTaskRefusesAFileOutsideTheFolder) {
    // "Temp" leads out of the application scripts folder: the file is written there, the task
    // refuses it, and the file is removed all the same.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(folder_));
    // Temp leads to a QTemporaryDir outside the folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), temp()));
    Platform::LogCapture log;
    const auto error = failure<QuillrunError>([] { run("return success()"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::unableToWrite);
    const auto errors = log.messages(LogLevel::error, "Quillrun");
    // Two lines: the task's refusal, then the error name; the empty QTemporaryDir afterwards shows
    // the written file was removed.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].startsWith("Couldn't initialize task: "));
    EXPECT_EQ(errors[1], "QuillrunError.unableToWrite");
    EXPECT_EQ(captured().size(), 1u);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// A clock whose sleeps turn every script file in a folder into a folder of the same name, so
// the run that sleeps cannot remove its file afterwards.
class FileBlockingClock : public Platform::Clock {
public:
    explicit FileBlockingClock(QString folder) : folder_(std::move(folder)) {}
    // Time never advances under this clock.
    Duration now() const override { return {}; }
    // Replaces each plain file with a folder of the same name that holds a subfolder, so removing
    // the script afterwards fails; returning true lets the delay end normally.
    bool sleepFor(Duration, std::stop_token) override {
        QDir folder(folder_);
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile::remove(folder.filePath(name));
            QDir(folder.filePath(name)).mkpath("blocker");
        }
        return true;
    }

private:
    QString folder_;
};

// Both outcomes still reach the caller, the payload or the tabNotFound failure from failure(3),
// while the removal error is captured once with NSCocoaErrorDomain code 4 and logged as the same
// text.
TEST_F(QuillrunRunTest, AFileThatCannotBeRemovedLeavesTheOutcomeAndIsReported) {
    const struct {
        const char* name;
        const char* body;
        std::optional<QStringList> payload;  // nothing: the run fails with tabNotFound
    } cases[] = {
        {"success", "delay 1\nreturn success({\"done\"})", QStringList{"done"}},
        {"failure", "delay 1\nreturn failure(3)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty Temp so the count of blocked scripts below is exactly
        // one.
        removeEntry(temp());
        ASSERT_TRUE(QDir().mkpath(temp()));
        const auto manual = Platform::clock();
        Platform::setClock(std::make_shared<FileBlockingClock>(temp()));
        Platform::LogCapture log;
        std::optional<QStringList> payload;
        const auto error = failure<AppleScriptRuntimeError>([&] { payload = run(c.body); });
        // Restored before any ASSERT, which returns early and would otherwise leave the blocking
        // clock installed for later tests.
        Platform::setClock(manual);

        EXPECT_EQ(payload, c.payload);
        if (!c.payload) {
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, AppleScriptRuntimeError::tabNotFound);
        }
        const auto reported = captured();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].domain, "NSCocoaErrorDomain");
        EXPECT_EQ(reported[0].code, 4);
        EXPECT_TRUE(reported[0].description.contains("couldn't be removed from"));
        EXPECT_EQ(log.messages(LogLevel::error, "Quillrun"),
                  std::vector<QString>{reported[0].description});
        // The stray script is still there, as a folder now.
        EXPECT_EQ(QDir(temp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        // Cleared so the next case again expects exactly one captured error.
        std::lock_guard lock(mutex_);
        captured_.clear();
    }
}

// A clock whose sleeps run something else while the sleeping run's script is in flight.
class InFlightClock : public Platform::Clock {
public:
    explicit InFlightClock(std::function<void()> during) : during_(std::move(during)) {}
    Duration now() const override { return {}; }
    // Runs the callback each time a running script sleeps; the inner body has no delay, so the
    // callback never runs inside itself.
    bool sleepFor(Duration, std::stop_token) override {
        during_();
        return true;
    }

private:
    std::function<void()> during_;
};

// A run that was killed leaves its script behind; the next run removes it, but never the
// script of a run still in flight, nor what is no script.
TEST_F(QuillrunRunTest, ScriptsLeftByEndedRunsAreRemovedAtTheNextRunButNoneInFlight) {
    ASSERT_TRUE(QDir().mkpath(temp()));
    const auto leave = [this](const QString& name) {
        QFile file(temp() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("on runWithVariables()\nend runWithVariables");
    };
    // A leftover named like a script file, which the next run removes, and a text file, which must
    // survive every run.
    leave("700000000.5.applescript");
    leave("notes.txt");
    QStringList inFlight;
    QStringList inner;
    QStringList afterInner;
    const auto manual = Platform::clock();
    // During the outer run's delay: snapshot Temp, leave a second leftover with a "-2" suffix, run
    // a whole inner run, snapshot again.
    Platform::setClock(std::make_shared<InFlightClock>([&] {
        inFlight = scriptFiles();
        leave("700000001.25-2.applescript");
        inner = run("return success({\"inner\"})");
        afterInner = scriptFiles();
    }));
    const QStringList outer = run("delay 1\nreturn success({\"outer\"})");
    Platform::setClock(manual);

    EXPECT_EQ(outer, QStringList{"outer"});
    EXPECT_EQ(inner, QStringList{"inner"});
    // The outer run removed the first leftover; the inner one the second, but not the outer
    // run's own script, in flight while it ran.
    ASSERT_EQ(inFlight.size(), 2) << inFlight.join(", ").toStdString();
    EXPECT_FALSE(inFlight.contains("700000000.5.applescript"));
    EXPECT_TRUE(inFlight.contains("notes.txt"));
    // The inner run removed the second leftover and its own script but kept the outer run's, so
    // both snapshots match.
    EXPECT_EQ(afterInner, inFlight);
    EXPECT_EQ(scriptFiles(), QStringList{"notes.txt"});
}

TEST_F(QuillrunRunTest, TheApplicationScriptsFolderCannotBeMade) {
    QTemporaryDir other;
    const QString blocker = other.filePath("file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    Platform::LogCapture log;
    const auto error = failure<QuillrunError>([] { run("return success()"); });
    qputenv("XDG_DATA_HOME", saved);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::unableToLocateApplicationScriptsFolder);
    EXPECT_EQ(log.messages(LogLevel::error, "Quillrun"),
              std::vector<QString>{"QuillrunError.unableToLocateApplicationScriptsFolder"});
    EXPECT_TRUE(captured().empty());
}

TEST_F(QuillrunRunTest, ScriptFilesAreUniqueAndPrivate) {
    ASSERT_TRUE(QDir().mkpath(temp()));
    const double instant = 730000000.123456;
    // Names are the instant in seconds in plain decimal followed by .applescript; a second file
    // for the same instant gets "-2" before the extension.
    EXPECT_EQ(ScriptFile::fileName(instant), "730000000.123456.applescript");
    // Whole and short times keep the plain decimal form, never an exponent.
    EXPECT_EQ(ScriptFile::fileName(730000000.0), "730000000.0.applescript");
    EXPECT_EQ(ScriptFile::fileName(750000000.5), "750000000.5.applescript");
    EXPECT_EQ(ScriptFile::fileName(750000000.0, 2), "750000000.0-2.applescript");
    // Same instant twice: createExclusive does not overwrite the first file, it picks the next
    // suffixed name, and each file keeps its own contents.
    const auto first = ScriptFile::createExclusive(temp(), instant, "one");
    const auto second = ScriptFile::createExclusive(temp(), instant, "two");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(QFileInfo(first->path()).fileName(), "730000000.123456.applescript");
    EXPECT_EQ(QFileInfo(second->path()).fileName(), "730000000.123456-2.applescript");
    QFile a(first->path());
    QFile b(second->path());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "one");
    EXPECT_EQ(b.readAll(), "two");
    const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser;
    // Only the owner may read and write; Qt reports the owner bits both as Owner and as User flags
    // for the current user.
    EXPECT_EQ(QFile::permissions(first->path()), userOnly);
}

TEST_F(QuillrunRunTest, RunsInTheSameInstantKeepTheirOwnFiles) {
    std::vector<QStringList> results(8);
    std::vector<std::thread> threads;
    // Eight concurrent runs with different arguments; each must get back its own number and leave
    // no file, so no run reads or removes another's script.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&results, i] {
            try {
                results[std::size_t(i)] = run("return success({n})", {{"n", QString::number(i)}});
            } catch (const std::exception& error) {
                results[std::size_t(i)] = QStringList{QString::fromUtf8(error.what())};
            }
        });
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(results[std::size_t(i)], QStringList{QString::number(i)});
    EXPECT_TRUE(scriptFiles().isEmpty());
}

// The typing script as its caller builds it: the text and the target's name arrive as
// arguments, so they are typed exactly as given.
const char* const namedTargetBody =
    "tell application targetName\n"
    "  activate\n"
    "  try\n"
    "    set frontmost to true\n"
    "  end try\n"
    "end tell\n"
    "\n"
    "tell process targetName\n"
    "  repeat with i from 1 to count of characters in inputText\n"
    "    set frontmost to true\n"
    "    set currentChar to character i of inputText\n"
    "    keystroke currentChar using {}\n"
    "    key up {}\n"
    "    delay 0.0\n"
    "  end repeat\n"
    "end tell\n"
    "return success()";

TEST_F(QuillrunRunTest, TypesAnyTextExactlyAsGiven) {
    // Quotes, a backslash, blank lines, text that looks like a comment or a script line, accented
    // letters and a character outside the Basic Multilingual Plane.
    const QString text =
        "He said \"hi\" \\ back\n\n  -- not a comment\n\treturn success(\n\u00E9\u00FC "
        "\U0001F600\n--";
    EXPECT_EQ(run(namedTargetBody, {{"inputText", text}, {"targetName", "Viewer"}}), QStringList{});
    // Everything lands in Viewer's window 20, Editor's window 10 stays empty, and Viewer becomes
    // frontmost.
    EXPECT_EQ(typedInto(20), text);
    EXPECT_EQ(typedInto(10), "");
    EXPECT_EQ(desktop().toJson()["frontmost"].toString(), "com.example.viewer");
}

// The keystroke loop for the frontmost application and for the whole system, with modifiers
// held and a pause after each character.
QString keystrokeLoop(const QString& activation) {
    // Tests pass an empty activation, leaving a blank line at the top of the loop.
    return "repeat with i from 1 to count of characters in inputText\n  " + activation +
           "\n  set currentChar to character i of inputText\n"
           "  keystroke currentChar using {shift down}\n  key up {shift}\n  delay 0.15\n"
           "end repeat";
}

TEST_F(QuillrunRunTest, TypesIntoTheFrontmostApplicationAndSystemWide) {
    const QString focussed = "tell process (frontmost application)\n  " + keystrokeLoop("") +
                             "\nend tell\nreturn success()";
    // Shift is held for each character, so "ab1" is typed as "AB!".
    EXPECT_EQ(run(focussed, {{"inputText", "ab1"}}), QStringList{});
    EXPECT_EQ(typedInto(10), "AB!");

    // Without a tell block the keystrokes go to the frontmost application, Editor, and append "C".
    EXPECT_EQ(run(keystrokeLoop("") + "\nreturn success()", {{"inputText", "c"}}), QStringList{});
    EXPECT_EQ(typedInto(10), "AB!C");
    // Three characters plus one, each followed by delay 0.15, are four sleeps of 150 ms on the
    // fixture's clock.
    EXPECT_EQ(clock().sleeps(), std::vector<Platform::Clock::Duration>(4, 150ms));
}

TEST_F(QuillrunRunTest, RunsTheTypingScriptWithTheTextInItsSource) {
    // The form that splices the escaped text into the body still runs.
    const QString body =
        "tell process (frontmost application)\n"
        "  set inputText to \"say \\\"hi\\\" \\\\ \"\n  " +
        keystrokeLoop("").replace("{shift down}", "{}").replace("{shift}", "{}") + "\nend tell";
    // The modifiers are emptied so the text is typed as spliced in; the body never calls success,
    // so the run fails, yet the escaped text has already been typed exactly.
    const auto error = failure<AppleScriptRuntimeError>([&] { run(body); });
    ASSERT_TRUE(error);  // it never calls success
    EXPECT_EQ(typedInto(10), "say \"hi\" \\ ");
}

TEST_F(QuillrunRunTest, TypingIntoAnApplicationThatIsNotRunning) {
    const auto error = failure<QuillrunError>([] {
        // "Nope" is not a running application in the desktop, which gives elementNotFound, and
        // nothing reaches Editor.
        run(namedTargetBody, {{"inputText", "x"}, {"targetName", "Nope"}});
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, QuillrunError::elementNotFound);
    EXPECT_EQ(typedInto(10), "");
}

TEST_F(QuillrunRunTest, AStopRequestEndsTheRun) {
    std::stop_source stop;
    // Stop is requested before the run starts; the run still fails with ScriptError number -128
    // and removes its script.
    stop.request_stop();
    const auto error = failure<Platform::ScriptError>(
        [&] { run("delay 1\nreturn success()", {}, stop.get_token()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), -128);
    EXPECT_TRUE(scriptFiles().isEmpty());
}

}  // namespace
