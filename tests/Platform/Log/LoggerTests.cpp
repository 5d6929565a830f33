/*
 * Tests logging. formatLogMessage fills printf-style specifiers from a list of arguments.
 * LogCapture records each Logger call with its subsystem, category, level and formatted message.
 * Text written to standard error has its control characters escaped, one entry a line.
 */
#include <gtest/gtest.h>

#include "Platform/Log/LogCapture.h"

using Platform::formatLogMessage;

TEST(LogFormat, FillsTheSpecifiersInUse) {
    struct Case {
        QString got;
        QString expected;
    };
    // %@ takes a QString, %{bool}d prints true or false, and %{public}s drops the annotation. %%
    // stays a single percent sign, and a specifier without an argument prints "<?>".
    const std::vector<Case> cases = {
        {formatLogMessage("Application with bundle identifier '%s' not found", {".systemwide"}),
         "Application with bundle identifier '.systemwide' not found"},
        {formatLogMessage("Failed to launch application: %@", {QString("no such file")}),
         "Failed to launch application: no such file"},
        {formatLogMessage("count %ld of %lu", {42L, 7UL}), "count 42 of 7"},
        {formatLogMessage("granted: %{bool}d, %{bool}d", {true, 0}), "granted: true, false"},
        {formatLogMessage("%{public}s done 100%%", {"it"}), "it done 100%"},
        {formatLogMessage("missing %s", {}), "missing <?>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Logger, CaptureSeesEveryLevelWithSubsystemAndCategory) {
    Platform::LogCapture capture;
    Platform::Logger logger("com.wexo.trevalk", "AxeWindow");
    EXPECT_TRUE(Platform::Logger::isDebugEnabled());
    // Both the debug and the error call must reach the capture for the count of two to hold.
    logger.debug("%s", "frame");
    logger.error("Failed: %ld", 3);
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Platform::LogEntry{"com.wexo.trevalk", "AxeWindow",
                                              Platform::LogLevel::debug, "frame"}));
    EXPECT_EQ(entries[1].message, "Failed: 3");
    // messages filters the captured entries by level and category.
    EXPECT_EQ(capture.messages(Platform::LogLevel::error, "AxeWindow"),
              std::vector<QString>{"Failed: 3"});
}

TEST(Logger, StandardErrorShowsControlCharactersAsEscapesOneEntryALine) {
    // TREVALK_LOG is set only around this one call and removed once standard error is captured.
    qputenv("TREVALK_LOG", "info");
    testing::internal::CaptureStderr();
    Platform::Logger("com.wexo.trevalk", "AxeWindow")
        .info("%s", QStringLiteral("title: \x1b]0;owned\x07\nframe: 1"));
    const std::string printed = testing::internal::GetCapturedStderr();
    qunsetenv("TREVALK_LOG");
    EXPECT_EQ(printed,
              "[info] com.wexo.trevalk/AxeWindow: title: \\u001b]0;owned\\u0007\\nframe: 1\n");
}
