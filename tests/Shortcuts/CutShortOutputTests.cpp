/*
 * Checks what happens when standard output cannot be written. A run still saves its changes to the
 * desktop file, reports that it cannot write to standard output, and ends with status 1, while a
 * usage error keeps status 2. One test drives an in-process host whose output device fails every
 * write. The other starts the program with its standard output on a pipe whose read end is already
 * closed.
 */
#include <unistd.h>

#include <QIODevice>

#include "HostFixture.h"
#include "ProgramFixture.h"

namespace {

// Standard output whose reader has gone: every write fails.
class GoneReader : public QIODevice {
public:
    // Opened for writing so that QTextStream actually attempts its writes, which writeData then
    // refuses.
    GoneReader() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

class CutShortOutput : public HostTest::HostFixture {};

class CutShortPipe : public HostTest::ProgramFixture {};

}  // namespace

TEST_F(CutShortOutput, TheDesktopIsStillSavedAndTheRunEndsWithOne) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    GoneReader gone;
    QTextStream out(&gone);
    QString errors;
    QTextStream err(&errors);
    Platform::Shortcuts::ShortcutsHost host(HostTest::toyCatalog(), out, err,
                                            [](const QString&) { return false; });
    const int status = host.execute({"--desktop", desktopPath(), "run", "WexoToy_Activate",
                                     "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "trevalk-shortcuts: cannot write to standard output\n");
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Postbox");

    // A usage error keeps its own status.
    errors.clear();
    EXPECT_EQ(host.execute({"--desktop", desktopPath(), "run", "WexoToy_Activate", "x=1"}), 2);
}

TEST_F(CutShortPipe, APipeClosedBeforeTheResultStillSavesWhatTheRunDid) {
    launchSketchbookAtOnce();
    QProcess& process =
        start({"--json", "run", "WexoTvk_ListWindows", "it=" + QString(sketchbook)}, [] {
            // Runs in the child before the program starts. Closing the read end first leaves
            // standard output a pipe without a reader, so writes to it fail.
            int ends[2];
            if (::pipe(ends) != 0) ::_exit(99);
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[1]);
        });
    ASSERT_TRUE(finish(process));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(),
              "trevalk-shortcuts: cannot write to standard output\n");
    // The application stays running and the journal is saved, although no result could be printed.
    EXPECT_TRUE(isRunning(sketchbook));
    EXPECT_FALSE(desktopJson()["journal"].toArray().isEmpty());
}
