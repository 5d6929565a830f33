/*
 * Tests that a user script task, made from a file in the application scripts folder, runs a named
 * handler with an event's arguments on a thread other than the caller's. It reports either a
 * result descriptor or an error through a completion callback. Before each test the fixture gets
 * the folder, creating it if needed. write places source files inside the folder, subroutineEvent
 * builds the handler-call event, and execute blocks the test thread until the first completion
 * arrives. Other tests check error texts, a handler that returns nothing, refusal of paths that
 * lead outside the folder, and a stop request made before the run begins.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <thread>

#include "Platform/Scripting/UserScriptTask.h"
#include "ScriptTestSupport.h"

namespace {

using namespace Platform;

// What one completion delivered, copied out of the callback: result and error stay empty unless
// supplied, thread records where the callback ran, and calls counts invocations so that a second
// call shows up in the test rather than going unseen.
struct Completed {
    std::optional<AppleEventDescriptor> result;
    std::optional<ScriptError> error;
    std::thread::id thread;
    int calls = 0;
};

class UserScriptTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Passing true asks for the folder to be created when absent; a failed result ends the
        // test here, before folder_ is used.
        const auto created = applicationScriptsFolder(true);
        ASSERT_TRUE(created);
        folder_ = *created;
    }

    // Writes source as UTF-8 under the scripts folder after making any subfolders the name
    // contains, e.g. "Temp/run.applescript" creates folder_/Temp first; Truncate keeps a rewrite
    // of the same name, as in the failing-cases loop, from keeping bytes of a longer earlier
    // source.
    QString write(const QString& name, const QString& source) const {
        const QString path = folder_ + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(source.toUtf8());
        return path;
    }

    // Builds a subroutine-call event: the handler name goes in the subroutine-name parameter, and
    // the arguments go as text items, in the given order, in a list held as the direct object.
    static AppleEventDescriptor subroutineEvent(const QString& handler,
                                                const QStringList& arguments) {
        auto event = AppleEventDescriptor::appleEvent(EventCode::appleScriptClass,
                                                      EventCode::subroutineCall);
        event.setParam(Keyword::subroutineName, AppleEventDescriptor::text(handler));
        auto list = AppleEventDescriptor::list();
        for (const QString& argument : arguments)
            list.insertDescriptor(AppleEventDescriptor::text(argument), list.numberOfItems() + 1);
        event.setParam(Keyword::directObject, list);
        return event;
    }

    // Runs the event and waits on the calling thread for the callback. Completed is shared so it
    // outlives this frame even if the task keeps the callback. done is captured by reference and
    // set only on the first call, because a std::promise throws when set twice; the wait keeps
    // this frame alive until it is set.
    static Completed execute(UserScriptTask& task, const AppleEventDescriptor& event) {
        auto completed = std::make_shared<Completed>();
        std::promise<void> done;
        task.execute(event, [completed, &done](auto result, auto error) {
            completed->result = result;
            completed->error = error;
            completed->thread = std::this_thread::get_id();
            if (++completed->calls == 1) done.set_value();
        });
        done.get_future().wait();
        // Returns a copy of the state at the first completion for the test to inspect.
        return *completed;
    }

    QString folder_;
};

TEST_F(UserScriptTaskTest, TheFolderLiesInTheUsersDataFolder) {
    // The folder is derived from XDG_DATA_HOME plus a fixed subpath, so the test environment's
    // value of that variable decides where scripts live.
    EXPECT_EQ(folder_,
              qEnvironmentVariable("XDG_DATA_HOME") + "/com.wexo.trevalk/Application Scripts");
    EXPECT_TRUE(QFileInfo(folder_).isDir());
}

TEST_F(UserScriptTaskTest, RunsTheNamedHandlerWithTheEventsArgumentsOnItsOwnThread) {
    // The handler returns a three-item list whose last item joins the text arguments in reverse
    // order, so with a = "1" and b = "2" it is "21".
    const QString path = write("Temp/run.applescript",
                               "on runWithVariables(a, b)\nreturn {true, \"\", b & a}\n"
                               "end runWithVariables");
    auto task = UserScriptTask::create(path);
    ASSERT_TRUE(task) << task.error().description.toStdString();
    const Completed completed = execute(**task, subroutineEvent("runWithVariables", {"1", "2"}));
    EXPECT_EQ(completed.calls, 1);
    // The callback must arrive on a thread other than the test's own.
    EXPECT_NE(completed.thread, std::this_thread::get_id());
    EXPECT_FALSE(completed.error);
    ASSERT_TRUE(completed.result);
    // The expected rendering covers the Boolean, the empty text and the joined text, in that
    // order.
    EXPECT_EQ(completed.result->description(), "[ 'true', 'utxt'(\"\"), 'utxt'(\"21\") ]");
}

// Each case writes a different failing script under the same file name and expects a localized
// description ending in the error number in parentheses: a variable undefined at run time, a
// syntax error reported with its line, and a script that lacks the called handler.
TEST_F(UserScriptTaskTest, CompletesWithErrorsThatEndInTheirNumber) {
    struct Case {
        const char* source;
        const char* description;
    };
    const Case cases[] = {
        {"on runWithVariables()\nreturn x\nend runWithVariables",
         "The variable x is not defined. (-2753)"},
        {"on runWithVariables()\nreturn 1 +\nend runWithVariables",
         "Line 2: Expected expression but found end of line. (-2741)"},
        {"on other()\nend other",
         "\u00ABscript\u00BB doesn't understand the \"runWithVariables\" "
         "message. (-1708)"},
    };
    for (const Case& c : cases) {
        auto task =
            UserScriptTask::create(write("failing.applescript", QString::fromUtf8(c.source)));
        ASSERT_TRUE(task);
        const Completed completed = execute(**task, subroutineEvent("runWithVariables", {}));
        // A failing run must deliver an error and no result.
        EXPECT_FALSE(completed.result);
        ASSERT_TRUE(completed.error);
        EXPECT_EQ(completed.error->localizedDescription(), QString::fromUtf8(c.description));
    }
}

// A handler whose body produces no value must complete with neither a result nor an error, so
// "nothing" stays distinct from failure.
TEST_F(UserScriptTaskTest, AHandlerWithoutResultCompletesWithNothing) {
    auto task = UserScriptTask::create(
        write("quiet.applescript", "on runWithVariables()\nset x to 1\nend runWithVariables"));
    ASSERT_TRUE(task);
    const Completed completed = execute(**task, subroutineEvent("runWithVariables", {}));
    EXPECT_FALSE(completed.result);
    EXPECT_FALSE(completed.error);
}

// Each path must be refused when the task is created: a file in another temporary folder, a
// symbolic link inside the folder that points to it, a path that climbs out through .., a file
// that does not exist, and a folder instead of a file.
TEST_F(UserScriptTaskTest, RefusesFilesOutsideTheFolder) {
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("evil.applescript");
    QFile file(outsideFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("on runWithVariables()\nend runWithVariables");
    file.close();

    const QString link = folder_ + "/link.applescript";
    // Removes a link left by an earlier run, since QFile::link returns false when the new name
    // already exists.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outsideFile, link));
    // Builds a path that begins with the folder's own text but contains .. segments that lead out
    // of it.
    const QString dotted = folder_ + "/../" + QDir(folder_).relativeFilePath(outsideFile);

    for (const QString& path :
         {outsideFile, link, dotted, folder_ + "/missing.applescript", folder_ + "/Temp"}) {
        const auto task = UserScriptTask::create(path);
        EXPECT_FALSE(task) << path.toStdString();
    }
}

TEST_F(UserScriptTaskTest, AStopRequestEndsARunningScript) {
    auto task = UserScriptTask::create(
        write("wait.applescript", "on runWithVariables()\ndelay 5\nend runWithVariables"));
    ASSERT_TRUE(task);
    // The stop is requested before execute is called, so the task receives a token that is already
    // stopped.
    std::stop_source stop;
    stop.request_stop();
    // The callback fulfils this promise, so the test relies on it being called exactly once.
    std::promise<std::optional<ScriptError>> done;
    (*task)->execute(
        subroutineEvent("runWithVariables", {}),
        [&done](auto, auto error) { done.set_value(error); }, stop.get_token());
    const auto error = done.get_future().get();
    ASSERT_TRUE(error);
    // A run ended by a stop request is expected to report error number -128.
    EXPECT_EQ(error->number(), -128);
}

}  // namespace
