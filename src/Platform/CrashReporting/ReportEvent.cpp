/*
 * Builds report events as JSON objects: newEvent lays down identifier, time, level and build
 * fields, messageEvent and errorEvent add a message or an exception entry, and stackFrames turns
 * backtrace_symbols lines into frames by matching each with a pattern, demangling its symbol and
 * deriving a start address from its offset.
 */
#include "Platform/CrashReporting/ReportEvent.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <QRegularExpression>
#include <QUuid>
#include <cstdlib>

#include "Platform/CrashReporting/Envelope.h"

namespace Platform {

namespace {

QString demangled(const QString& symbol) {
    int status = 0;
    // A name that is not mangled fails here and comes back unchanged; on success the demangler
    // allocates the buffer, which is freed after copying.
    char* name = abi::__cxa_demangle(symbol.toLatin1().constData(), nullptr, nullptr, &status);
    if (status != 0 || !name) return symbol;
    const QString text = QString::fromLatin1(name);
    std::free(name);
    return text;
}

// "module(symbol+0x1f) [0x55d0c0a1b2c3]", "module(+0x1f) [0x...]" or "module [0x...]".
QJsonObject frame(const QString& line) {
    // Groups: 1 module, 2 symbol (may be empty), 3 offset, 4 address; only the bracketed address
    // is required.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(.*?)(?:\(([^+)]*)(?:\+(0x[0-9a-fA-F]+))?\))?\s*\[(0x[0-9a-fA-F]+)\]\s*$)"));
    const QRegularExpressionMatch match = pattern.match(line.trimmed());
    // A line the pattern rejects is kept whole as the function text, so no frame is lost.
    if (!match.hasMatch()) return {{"function", line.trimmed()}};
    const QString address = match.captured(4);
    QJsonObject result{{"instruction_addr", address}};
    if (!match.captured(1).isEmpty()) result.insert("package", match.captured(1));
    if (!match.captured(2).isEmpty()) result.insert("function", demangled(match.captured(2)));
    // The offset is from the symbol, or without one from the module's start: either way it
    // places the frame for symbolication even when the program exports no symbol names.
    if (!match.captured(3).isEmpty()) {
        // For example "app(+0x20) [0x1020]" has no symbol, so image_addr becomes 0x1000.
        const quint64 start =
            address.toULongLong(nullptr, 16) - match.captured(3).toULongLong(nullptr, 16);
        result.insert(match.captured(2).isEmpty() ? "image_addr" : "symbol_addr",
                      "0x" + QString::number(start, 16));
    }
    return result;
}

}  // namespace

QJsonObject newEvent(const ReportRelease& release, const QDateTime& time, const QString& level) {
    QJsonObject event{{"event_id", newEventId()},
                      {"timestamp", reportTimestamp(time)},
                      {"platform", "native"},
                      {"level", level}};
    if (!release.releaseName.isEmpty()) event.insert("release", release.releaseName);
    if (!release.dist.isEmpty()) event.insert("dist", release.dist);
    if (!release.environment.isEmpty()) event.insert("environment", release.environment);
    return event;
}

QString newEventId() {
    // Id128 writes the UUID without braces or dashes.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QJsonObject messageEvent(const QString& message, const ReportRelease& release,
                         const QDateTime& time, const QString& level) {
    QJsonObject event = newEvent(release, time, level);
    event.insert("message", message);
    return event;
}

QJsonObject errorEvent(const CapturedError& error, const QStringList& stack,
                       const ReportRelease& release, const QDateTime& time) {
    QJsonObject event = newEvent(release, time, "error");
    const QString type = error.domain.isEmpty() ? QStringLiteral("Error") : error.domain;
    // For example description "Disk full" with code 28 gives "Disk full (28)"; an empty domain
    // reports type "Error".
    const QString value = QStringLiteral("%1 (%2)").arg(error.description).arg(error.code);
    event.insert("exception",
                 QJsonObject{{"values", QJsonArray{exceptionValue(type, value, stack)}}});
    return event;
}

QJsonObject exceptionValue(const QString& type, const QString& value, const QStringList& stack) {
    QJsonObject exception{{"type", type}, {"value", value}};
    const QJsonArray frames = stackFrames(stack);
    if (!frames.isEmpty()) exception.insert("stacktrace", QJsonObject{{"frames", frames}});
    return exception;
}

QJsonArray stackFrames(const QStringList& stack) {
    QJsonArray frames;
    // Walked from the end because the lines come innermost first and frames are listed outermost
    // first; blank lines are skipped.
    for (auto line = stack.crbegin(); line != stack.crend(); ++line)
        if (!line->trimmed().isEmpty()) frames.append(frame(*line));
    return frames;
}

QStringList currentStack() {
    void* addresses[64];
    const int count = backtrace(addresses, 64);
    QStringList lines;
    if (char** symbols = backtrace_symbols(addresses, count)) {
        // Index 0 is this function's own frame, so it is skipped; the stack is cut at 64 entries,
        // and the symbol array is one allocation freed once.
        for (int i = 1; i < count; ++i) lines << QString::fromLocal8Bit(symbols[i]);
        std::free(symbols);
    }
    return lines;
}

}  // namespace Platform
