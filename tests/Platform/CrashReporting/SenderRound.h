#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <utility>

#include "Platform/CrashReporting/ReportSender.h"

// Waits for the sender's next round; its (sent, remaining) counts.
inline std::pair<int, int> awaitRound(Platform::ReportSender& sender) {
    std::optional<std::pair<int, int>> round;
    QEventLoop loop;
    QObject::connect(&sender, &Platform::ReportSender::roundFinished, &loop,
                     [&](int sent, int remaining) {
                         round = {sent, remaining};
                         loop.quit();
                     });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);  // a hung sender fails, not hangs
    loop.exec();
    EXPECT_TRUE(round.has_value());
    return round.value_or(std::pair{-1, -1});
}
