#pragma once

#include <mutex>
#include <vector>

#include "Platform/Log/Logger.h"

namespace Platform {

// Collects every log entry of the process, at every level, while it exists; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    // The messages logged at one level (optionally of one category), in order.
    std::vector<QString> messages(LogLevel level, const QString& category = {}) const;

    void receive(const LogEntry& entry);

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace Platform
