#pragma once

#include <QString>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { debug, info, error };

struct LogEntry {
    QString subsystem;
    QString category;
    LogLevel level;
    QString message;
    bool operator==(const LogEntry&) const = default;
};

// One argument of a printf-style log format. Texts serve "%s" and "%@", integers "%d", "%ld",
// "%lu" and "%{bool}d", doubles "%f" and "%g".
class LogArgument {
public:
    LogArgument(const QString& text) : kind_(Kind::text), text_(text) {}
    LogArgument(const char* text) : kind_(Kind::text), text_(QString::fromUtf8(text)) {}
    LogArgument(const std::string& text) : kind_(Kind::text), text_(QString::fromStdString(text)) {}
    template <std::integral T>
    LogArgument(T value) : kind_(Kind::integer), integer_(static_cast<long long>(value)) {}
    LogArgument(double value) : kind_(Kind::real), real_(value) {}

    // The argument written for one conversion of the format ("%s", "%{bool}d", ...).
    QString render(std::string_view conversion) const;

private:
    enum class Kind { text, integer, real } kind_;
    QString text_;
    long long integer_ = 0;
    double real_ = 0;
};

// Fills a printf-style format with its arguments; "%%" writes "%", a missing argument "<?>".
QString formatLogMessage(std::string_view format, std::initializer_list<LogArgument> arguments);

// A logger of the unified log: entries carry the subsystem and the category. They go to the
// systemd journal when one is reachable, to standard error when TREVALK_LOG names a level
// ("debug", "info" or "error"), and to any active LogCapture.
class Logger {
public:
    Logger(QString subsystem, QString category);

    const QString& subsystem() const { return subsystem_; }
    const QString& category() const { return category_; }

    template <class... A>
    void debug(std::string_view format, const A&... args) const {
        if (isDebugEnabled())
            write(LogLevel::debug, formatLogMessage(format, {LogArgument(args)...}));
    }
    template <class... A>
    void info(std::string_view format, const A&... args) const {
        write(LogLevel::info, formatLogMessage(format, {LogArgument(args)...}));
    }
    template <class... A>
    void error(std::string_view format, const A&... args) const {
        write(LogLevel::error, formatLogMessage(format, {LogArgument(args)...}));
    }

    // True when debug entries go anywhere: TREVALK_LOG=debug or a capture is active.
    static bool isDebugEnabled();

private:
    void write(LogLevel level, const QString& message) const;

    QString subsystem_;
    QString category_;
};

}  // namespace Platform
