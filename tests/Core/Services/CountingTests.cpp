#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <limits>
#include <thread>

#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Clock/ManualClock.h"
#include "Platform/Defaults/Defaults.h"
#include "support/FileSizeLimit.h"

namespace {

qint64 storedCount() {
    return Platform::Defaults::standard().get(Wexo::Keys::actionsCallCount);
}

void resetCount() {
    Platform::Defaults::standard().setValue(Wexo::Keys::actionsCallCount.name, QJsonValue());
}

// Run as a child process: counts the given number of runs and exits.
bool runAsCounterChild() {
    const QByteArray runs = qgetenv("TREVALK_TEST_COUNT_RUNS");
    if (runs.isEmpty()) return false;
    for (int i = 0; i < runs.toInt(); ++i) countActionRun();
    return true;
}

TEST(Counting, FreshSuiteReadsZeroAndOneRunReadsOne) {
    resetCount();
    EXPECT_EQ(storedCount(), 0);
    countActionRun();
    EXPECT_EQ(storedCount(), 1);
}

TEST(Counting, ConcurrentThreadsLoseNoCount) {
    resetCount();
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 25; ++i) countActionRun();
            });
    }
    EXPECT_EQ(storedCount(), 200);
}

TEST(Counting, TwoProcessesLoseNoCount) {
    if (runAsCounterChild()) GTEST_SKIP() << "child process";
    resetCount();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TREVALK_TEST_COUNT_RUNS", "40");
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=Counting.TwoProcessesLoseNoCount"});
        children.push_back(std::move(child));
    }
    for (int i = 0; i < 40; ++i) countActionRun();
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(60'000));
        EXPECT_EQ(child->exitCode(), 0);
    }
    EXPECT_EQ(storedCount(), 120);
}

// A command that runs many actions counts them in a batch: in memory, stored in one update when
// the batch ends and, meanwhile, whenever a second has passed since the last one.
TEST(Counting, ABatchStoresItsRunsTogetherAndAtLeastEverySecond) {
    resetCount();
    const auto clock = std::make_shared<Platform::ManualClock>();
    Platform::setClock(clock);
    {
        RunCountBatch batch;
        countActionRun();
        countActionRun();
        EXPECT_EQ(storedCount(), 0);
        clock->advance(RunCountBatch::flushInterval - std::chrono::nanoseconds(1));
        countActionRun();
        EXPECT_EQ(storedCount(), 0);
        clock->advance(std::chrono::nanoseconds(1));
        countActionRun();
        EXPECT_EQ(storedCount(), 4);
        countActionRun();
        EXPECT_EQ(storedCount(), 4);
    }
    EXPECT_EQ(storedCount(), 5);
    countActionRun();  // no batch open: stored at once
    EXPECT_EQ(storedCount(), 6);
    Platform::setClock(nullptr);
}

TEST(Counting, ABatchLosesNoRunOfConcurrentThreads) {
    resetCount();
    {
        RunCountBatch batch;
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 25; ++i) countActionRun();
            });
    }
    EXPECT_EQ(storedCount(), 200);
}

// A full disk: runs whose count could not be stored stay pending and go with the next store; a
// batch that ends with runs it could not store says how many, in which file and why.
TEST(Counting, RunsThatCouldNotBeStoredGoWithTheNextStore) {
    resetCount();
    {
        TestSupport::FileSizeLimit full(8);
        countActionRun();
    }
    EXPECT_EQ(storedCount(), 0);
    {
        RunCountBatch batch;
        countActionRun();
        std::optional<UnstoredRuns> unstored;
        {
            TestSupport::FileSizeLimit full(8);
            unstored = batch.end();
        }
        ASSERT_TRUE(unstored);
        EXPECT_EQ(unstored->runs, 2);
        EXPECT_EQ(unstored->message().toStdString(),
                  Platform::Defaults::standard().filePath().toStdString() +
                      ": cannot store the count of 2 action runs: File too large");
    }
    EXPECT_EQ(storedCount(), 0);
    RunCountBatch batch;
    countActionRun();
    EXPECT_FALSE(batch.end());
    EXPECT_EQ(storedCount(), 3);
}

TEST(Counting, SaturatesAtTheLargestValue) {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    Platform::Defaults::standard().set(Wexo::Keys::actionsCallCount, largest - 1);
    countActionRun();
    EXPECT_EQ(storedCount(), largest);
    countActionRun();
    EXPECT_EQ(storedCount(), largest);
    Platform::Defaults::standard().set(Wexo::Keys::actionsCallCount, largest - 1);
    {
        RunCountBatch batch;
        for (int i = 0; i < 3; ++i) countActionRun();
    }
    EXPECT_EQ(storedCount(), largest);
}

}  // namespace
