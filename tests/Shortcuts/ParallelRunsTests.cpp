// Several trevalk-shortcuts processes on one desktop file at once.

#include <QJsonArray>

#include "ProgramFixture.h"

namespace {

class ParallelRuns : public HostTest::ProgramFixture {};

}  // namespace

TEST_F(ParallelRuns, EveryRunsEffectsAndJournalEntriesAreKept) {
    // Each run opens Postbox and activates it twice: three journal entries.
    constexpr int runs = 5;
    std::vector<QProcess*> started;
    for (int i = 0; i < runs; ++i)
        started.push_back(&start({"run", "WexoTvk_ListWindows", "it=com.example.Postbox"}));
    for (QProcess* process : started) {
        ASSERT_TRUE(finish(*process));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        EXPECT_EQ(process->readAllStandardOutput(),
                  "Postbox: Inbox\nPostbox: Draft: Quarterly report\n");
    }
    const QJsonArray journal = desktopJson()["journal"].toArray();
    EXPECT_EQ(journal.size(), 3 * runs);
    int opened = 0;
    for (const QJsonValue& entry : journal) opened += entry["event"].toString() == "open";
    EXPECT_EQ(opened, runs);
}
