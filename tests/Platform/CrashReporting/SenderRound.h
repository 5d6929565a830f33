#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/CrashReporting/ReportSender.h"

// Waits for the next round of each sender; their (sent, remaining) counts, in the same order.
// `start` runs once the rounds are awaited, so that a round that ends at once is not missed.
inline std::vector<std::pair<int, int>> awaitRounds(
    const std::vector<Platform::ReportSender*>& senders, const std::function<void()>& start = {}) {
    std::vector<std::optional<std::pair<int, int>>> rounds(senders.size());
    size_t ended = 0;
    QEventLoop loop;
    for (size_t i = 0; i < senders.size(); ++i)
        QObject::connect(senders[i], &Platform::ReportSender::roundFinished, &loop,
                         [&, i](int sent, int remaining) {
                             if (rounds[i]) return;
                             rounds[i] = {sent, remaining};
                             if (++ended == senders.size()) loop.quit();
                         });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);  // a hung sender fails, not hangs
    if (start) start();
    loop.exec();
    std::vector<std::pair<int, int>> counts;
    for (const auto& round : rounds) {
        EXPECT_TRUE(round.has_value());
        counts.push_back(round.value_or(std::pair{-1, -1}));
    }
    return counts;
}

// Waits for the sender's next round; its (sent, remaining) counts.
inline std::pair<int, int> awaitRound(Platform::ReportSender& sender,
                                      const std::function<void()>& start = {}) {
    return awaitRounds({&sender}, start).front();
}
