/*
 * Tests DesktopUrlOpener with a launcher stub that records each program and its arguments instead
 * of starting them, and that reports failure for programs listed in failing. The tests cover
 * handing a URL to xdg-open as one encoded argument and refusing empty or non-absolute URLs. They
 * also cover the error logged for each refusal or failed start, revealing files through a
 * dbus-send ShowItems call with a fallback to xdg-open on the folder, and the shared opener that
 * setUrlOpener installs.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Platform/Log/LogCapture.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

using Platform::DesktopUrlOpener;

// Records the programs the opener starts; each can be told to fail.
struct Launches {
    struct Launch {
        QString program;
        QStringList arguments;
    };
    std::vector<Launch> started;
    // Programs whose launch the stub reports as failed.
    QStringList failing;

    Platform::ProgramLauncher launcher() {
        return [this](const QString& program, const QStringList& arguments) {
            // Records every attempt, even one that then reports failure, so tests can count tries.
            started.push_back({program, arguments});
            return !failing.contains(program);
        };
    }
};

TEST(DesktopUrlOpener, HandsTheUrlToXdgOpenAsOneArgument) {
    Launches launches;
    DesktopUrlOpener opener(launches.launcher());
    // Blanks, quotes and shell characters stay inside the one encoded argument.
    const QUrl url("https://wexo.dev/a b?q=\"x\";rm -rf ~&ref=t#part");
    EXPECT_TRUE(opener.openUrl(url));
    ASSERT_EQ(launches.started.size(), 1u);
    EXPECT_EQ(launches.started[0].program, "xdg-open");
    // Spaces and quotes are percent-encoded; ;, ~, & and # pass through unchanged.
    EXPECT_EQ(launches.started[0].arguments,
              QStringList{"https://wexo.dev/a%20b?q=%22x%22;rm%20-rf%20~&ref=t#part"});
}

TEST(DesktopUrlOpener, RefusesWhatIsNoAbsoluteUrlAndReportsFailedStarts) {
    Launches launches;
    launches.failing << "xdg-open";
    DesktopUrlOpener opener(launches.launcher());
    Platform::LogCapture log;
    // Neither this nor an empty URL is absolute, so both are refused before any launch.
    EXPECT_FALSE(opener.openUrl(QUrl("--help")));
    EXPECT_FALSE(opener.openUrl(QUrl()));
    EXPECT_TRUE(launches.started.empty());
    // This URL is absolute, so a launch is attempted and fails. That makes three errors: two
    // refusals and one failed start.
    EXPECT_FALSE(opener.openUrl(QUrl("mailto:someone@wexo.dev")));
    EXPECT_EQ(launches.started.size(), 1u);
    EXPECT_EQ(log.messages(Platform::LogLevel::error, "UrlOpener").size(), 3u);
}

TEST(DesktopUrlOpener, RevealsFilesSelectedInTheFileManager) {
    Launches launches;
    DesktopUrlOpener opener(launches.launcher());
    // The space in the path becomes %20 in the file URL handed over.
    EXPECT_TRUE(opener.revealFiles({"/opt/Trevalk app/Trevalk.app"}));
    ASSERT_EQ(launches.started.size(), 1u);
    EXPECT_EQ(launches.started[0].program, "dbus-send");
    EXPECT_TRUE(launches.started[0].arguments.contains(
        "array:string:file:///opt/Trevalk%20app/Trevalk.app"));
    EXPECT_TRUE(launches.started[0].arguments.contains("org.freedesktop.FileManager1.ShowItems"));
}

TEST(DesktopUrlOpener, RevealFallsBackToOpeningTheFolder) {
    Launches launches;
    launches.failing << "dbus-send";
    DesktopUrlOpener opener(launches.launcher());
    EXPECT_TRUE(opener.revealFiles({"/opt/apps/Trevalk.app"}));
    // dbus-send failed first, so the second launch opens the parent folder of the file.
    ASSERT_EQ(launches.started.size(), 2u);
    EXPECT_EQ(launches.started[1].program, "xdg-open");
    EXPECT_EQ(launches.started[1].arguments, QStringList{"file:///opt/apps"});
    // An empty list reveals nothing and reports false.
    EXPECT_FALSE(opener.revealFiles({}));
}

TEST(UrlOpener, TheInstalledOpenerServesEveryCaller) {
    auto recording = std::make_shared<Platform::RecordingUrlOpener>();
    Platform::setUrlOpener(recording);
    EXPECT_TRUE(Platform::urlOpener()->openUrl(QUrl("https://wexo.dev")));
    recording->setAnswer(false);
    EXPECT_FALSE(Platform::urlOpener()->revealFiles({"/tmp/x"}));
    EXPECT_EQ(recording->openedUrls(), std::vector<QUrl>{QUrl("https://wexo.dev")});
    EXPECT_EQ(recording->revealedFiles(), std::vector<QStringList>{QStringList{"/tmp/x"}});

    // Passing null reinstates a DesktopUrlOpener as the default.
    Platform::setUrlOpener(nullptr);
    EXPECT_NE(dynamic_cast<DesktopUrlOpener*>(Platform::urlOpener().get()), nullptr);
}

}  // namespace
