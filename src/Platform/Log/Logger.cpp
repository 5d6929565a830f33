/*
 * Sends each log entry to up to three sinks in turn: every registered LogCapture, standard error
 * when TREVALK_LOG names a level at or below the entry's, and the systemd journal when its socket
 * exists. Messages are built from printf-style formats by formatLogMessage, which hands each
 * conversion to the next LogArgument's render. A capture adds itself to one process-wide list,
 * guarded by a single mutex, when it is made and removes itself when destroyed, so it receives
 * only entries written during its lifetime. Debug entries reach the journal only under
 * TREVALK_LOG=debug, even while captures are active.
 */
#include "Platform/Log/Logger.h"

#include <systemd/sd-journal.h>

#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Log/LogCapture.h"
#include "Platform/Terminal/VisibleText.h"

namespace Platform {

namespace {

// The live captures and the one mutex that every registration, removal and delivery takes; each
// capture guards its own entries with a second mutex.
struct Captures {
    std::mutex mutex;
    std::vector<LogCapture*> active;
};

// A function-local static: the list is constructed on first use, so a capture made during static
// initialisation still finds it.
Captures& captures() {
    static Captures instance;
    return instance;
}

// The lowest level that goes to standard error, from TREVALK_LOG; none when unset or unknown.
std::optional<LogLevel> stderrLevel() {
    // Read again on every call rather than cached, so a change to the variable while the process
    // runs applies from the next entry; case and surrounding spaces are ignored, so " Debug "
    // selects debug.
    const QByteArray value = qgetenv("TREVALK_LOG").trimmed().toLower();
    if (value == "debug") return LogLevel::debug;
    if (value == "info") return LogLevel::info;
    if (value == "error") return LogLevel::error;
    return std::nullopt;
}

bool journalReachable() {
    // Checked once, on the first entry that reaches this point: a journal that starts later is
    // never used, and one that goes away is still written to.
    static const bool reachable = QFileInfo::exists("/run/systemd/journal/socket");
    return reachable;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::error:
            return "error";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

// The syslog priorities the journal's PRIORITY field uses: 7 for debug, 6 for informational, 3 for
// error.
int journalPriority(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return 7;
        case LogLevel::info:
            return 6;
        case LogLevel::error:
            return 3;
    }
    return 6;
}

}  // namespace

QString LogArgument::render(std::string_view conversion) const {
    // Only integers honour the {bool} annotation: texts and reals ignore the conversion entirely,
    // so "%d" given a text argument prints the text unchanged.
    const bool asBool = conversion.find("{bool}") != std::string_view::npos;
    switch (kind_) {
        case Kind::text:
            return text_;
        case Kind::integer:
            // For "%{bool}d", 0 renders "false" and any other value, 5 or -1 alike, renders
            // "true".
            if (asBool) return integer_ ? QStringLiteral("true") : QStringLiteral("false");
            return QString::number(integer_);
        case Kind::real:
            return QString::number(real_);
    }
    return {};
}

// Copies the text up to each '%', then consumes one whole conversion and renders the next argument
// in order. Arguments left over when the format ends are dropped.
QString formatLogMessage(std::string_view format, std::initializer_list<LogArgument> arguments) {
    QString out;
    auto next = arguments.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        // With no '%' left, percent is npos, so substr takes the rest of the format and the loop
        // then stops.
        out += QString::fromUtf8(format.substr(i, percent - i));
        if (percent == std::string_view::npos) break;
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out += '%';
            i = percent + 2;
            continue;
        }
        // A conversion: optional "{...}" annotations, flags and length modifiers, then the letter.
        std::size_t end = percent + 1;
        // Skips flags and width until a letter or '@' ends the conversion. A "{...}" annotation is
        // jumped over whole, so the letters inside "{bool}" do not end it early; an unclosed '{'
        // jumps to the last character, and the ++ then leaves end at the format's size.
        while (end < format.size() && !std::isalpha(static_cast<unsigned char>(format[end])) &&
               format[end] != '@') {
            if (format[end] == '{') end = std::min(format.find('}', end), format.size() - 1);
            ++end;
        }
        // Length modifiers are letters themselves, so they are stepped over here: for "%lu" the
        // first loop stops at 'l', this one passes it, and the line below takes in 'u'.
        while (end < format.size() && (format[end] == 'l' || format[end] == 'h' ||
                                       format[end] == 'z' || format[end] == 'q'))
            ++end;
        // Clamped so that a format ending in '%' or in a bare modifier such as "%l" takes what is
        // left rather than reading past the end.
        end = std::min(end + 1, format.size());
        const std::string_view conversion = format.substr(percent, end - percent);
        // More conversions than arguments: each extra one prints "<?>" instead of failing.
        out += next != arguments.end() ? (next++)->render(conversion) : QStringLiteral("<?>");
        i = end;
    }
    return out;
}

Logger::Logger(QString subsystem, QString category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

// Checked by debug() before the message is formatted, so debug calls cost no formatting while
// nothing would take them.
bool Logger::isDebugEnabled() {
    if (stderrLevel() == LogLevel::debug) return true;
    std::lock_guard lock(captures().mutex);
    return !captures().active.empty();
}

void Logger::write(LogLevel level, const QString& message) const {
    // Built once and copied into each capture in turn.
    const LogEntry entry{subsystem_, category_, level, message};
    {
        // The list lock is held while delivering, and receive then takes the capture's own lock; a
        // capture's destructor needs the list lock, so it cannot be destroyed partway through a
        // delivery.
        std::lock_guard lock(captures().mutex);
        for (LogCapture* capture : captures().active) capture->receive(entry);
    }
    // Relies on the enumeration's order, debug < info < error: with TREVALK_LOG=info, info and
    // error entries print and debug entries do not.
    if (const auto threshold = stderrLevel(); threshold && level >= *threshold) {
        // One entry a line, and nothing in a message (titles of other applications) drives the
        // terminal.
        std::fprintf(stderr, "[%s] %s/%s: %s\n", levelName(level), qPrintable(subsystem_),
                     qPrintable(category_), qPrintable(visibleText(message)));
    }
    // A debug entry written only because a capture is active stays out of the journal.
    const bool debugWanted = level != LogLevel::debug || stderrLevel() == LogLevel::debug;
    if (journalReachable() && debugWanted) {
        // The temporaries from toUtf8() live until the end of the full expression, so the pointers
        // passed stay valid for the whole call; the trailing nullptr ends the list of fields.
        sd_journal_send("MESSAGE=%s", message.toUtf8().constData(), "PRIORITY=%i",
                        journalPriority(level), "SYSLOG_IDENTIFIER=trevalk", "TREVALK_SUBSYSTEM=%s",
                        subsystem_.toUtf8().constData(), "TREVALK_CATEGORY=%s",
                        category_.toUtf8().constData(), nullptr);
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(captures().mutex);
    captures().active.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(captures().mutex);
    std::erase(captures().active, this);
}

// Returns a copy taken under the lock, so callers can walk the entries while other threads keep
// logging.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// An empty category matches entries of every category.
std::vector<QString> LogCapture::messages(LogLevel level, const QString& category) const {
    std::vector<QString> out;
    for (const LogEntry& entry : entries())
        if (entry.level == level && (category.isEmpty() || entry.category == category))
            out.push_back(entry.message);
    return out;
}

// Called from whatever thread writes the entry, with the list lock already held.
void LogCapture::receive(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

}  // namespace Platform
