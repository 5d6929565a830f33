/*
 * Parses the text file the crash handler left and turns it into a fatal report event.
 * readCrashFile reads "key: value" lines up to "stack:", then keeps the non-blank lines after it
 * as frames. crashEvent takes its type and text from the uncaught exception when there is one,
 * else from the signal table.
 */
#include "Platform/CrashReporting/CrashFile.h"

#include <QFileInfo>
#include <QJsonArray>

#include "Platform/Files/ReadFile.h"

namespace Platform {

namespace {

QString valueAfter(const QString& line, qsizetype colon) {
    return line.mid(colon + 1).trimmed();
}

// A linear search of fatalSignals that gives nullptr for a number not in the table, such as 0 when
// the file had no signal line or an unreadable one.
const FatalSignal* fatalSignal(int signal) {
    for (const FatalSignal& fatal : fatalSignals)
        if (fatal.number == signal) return &fatal;
    return nullptr;
}

}  // namespace

std::optional<CrashRecord> readCrashFile(const QString& path) {
    const auto bytes = readRegularFile(path, maxCrashFileBytes);
    if (!bytes) return std::nullopt;
    const QStringList lines = QString::fromLocal8Bit(*bytes).split('\n');
    // The first line must match the magic line exactly. An empty file splits into one empty line
    // and fails here.
    if (lines.isEmpty() || lines.first() != QLatin1String(crashFileMagicLine)) return std::nullopt;
    CrashRecord record;
    qsizetype at = 1;
    for (; at < lines.size(); ++at) {
        const QString& line = lines[at];
        if (line == "stack:") break;
        const qsizetype colon = line.indexOf(':');
        // A line without a colon is skipped, unknown keys are ignored, and a repeated key keeps
        // its last value.
        if (colon < 0) continue;
        const QString key = line.left(colon);
        const QString value = valueAfter(line, colon);
        if (key == "release")
            record.release.releaseName = value;
        else if (key == "dist")
            record.release.dist = value;
        else if (key == "environment")
            record.release.environment = value;
        else if (key == "cause")
            record.cause = value;
        else if (key == "signal")
            record.signal = value.toInt();
        else if (key == "time")
            record.time = QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC);
        else if (key == "exception-type")
            record.exceptionType = value;
        else if (key == "exception-text")
            record.exceptionText = value;
    }
    // Starts just past the "stack:" line. When there is none, at already equals lines.size() and
    // no frames are read.
    for (++at; at < lines.size(); ++at)
        if (!lines[at].trimmed().isEmpty()) record.stack << lines[at];
    // The cause is the one field that must be present; without it the file counts as no crash
    // file.
    if (record.cause.isEmpty()) return std::nullopt;
    // Without a time line the time stays invalid, so the file's modification time is used.
    if (!record.time.isValid()) record.time = QFileInfo(path).lastModified().toUTC();
    return record;
}

QJsonObject crashEvent(const CrashRecord& record) {
    const bool uncaught = !record.exceptionType.isEmpty();
    const FatalSignal* fatal = fatalSignal(record.signal);
    const QString signalName =
        fatal ? QString::fromLatin1(fatal->name) : QString::number(record.signal);
    // For example, an uncaught exception gives its own type and text, a known signal gives
    // "SIGSEGV" with "Segmentation fault", and an unknown number 42 gives "42" with "Signal 42".
    const QString type = uncaught ? record.exceptionType : signalName;
    const QString value = uncaught ? record.exceptionText
                          : fatal  ? QString::fromLatin1(fatal->description)
                                   : QStringLiteral("Signal %1").arg(record.signal);
    QJsonObject exception = exceptionValue(type, value, record.stack);
    const QJsonObject signal{{"number", record.signal}, {"name", signalName}};
    // "terminate" marks the std::terminate path and "signalhandler" a signal; both are unhandled.
    exception.insert("mechanism", QJsonObject{{"type", uncaught ? "terminate" : "signalhandler"},
                                              {"handled", false},
                                              {"meta", QJsonObject{{"signal", signal}}}});
    QJsonObject event = newEvent(record.release, record.time, "fatal");
    event.insert("exception", QJsonObject{{"values", QJsonArray{exception}}});
    return event;
}

}  // namespace Platform
