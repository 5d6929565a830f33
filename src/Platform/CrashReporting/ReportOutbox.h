#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

#include "Platform/CrashReporting/Envelope.h"

namespace Platform {

// The folder where reports wait until they are sent: one envelope file per report
// ("<milliseconds>-<sequence>-<event id>.envelope"), and the crash files the crash handler wrote.
// The folder and its files are readable by the user only. Any thread may add reports.
class ReportOutbox {
public:
    // Reports beyond this many are dropped oldest first, so an outbox that is never sent (no
    // endpoint configured) stays small.
    static constexpr int defaultCapacity = 500;
    // An envelope file larger than this is no report of ours and is set aside unread; it is
    // well above what a crash file at its own bound turns into.
    static constexpr qint64 largestEnvelope = 16 * 1024 * 1024;
    // A partial file (a report being written) untouched this long was left by a failed write
    // and is removed when the outbox is prepared.
    static constexpr std::chrono::hours stalePartialAge{1};

    // $XDG_STATE_HOME/<bundle identifier>/crash-reports (~/.local/state/... when unset).
    static QString defaultPath();

    explicit ReportOutbox(QString path, int capacity = defaultCapacity);

    const QString& path() const { return path_; }

    // Creates the folder (or narrows its permissions) and removes stale partial files; false
    // when the folder cannot be made the owner's.
    bool prepare() const;

    // Stores an envelope; the file's path, or nothing when it could not be written.
    std::optional<QString> add(const Envelope& envelope) const;

    // Oldest first.
    QStringList pendingEnvelopes() const;
    QStringList pendingCrashFiles() const;

    // Keeps a file that can never be sent out of the way, for inspection.
    static void setAside(const QString& file);

private:
    void trim() const;
    void sweepStalePartialFiles() const;

    QString path_;
    int capacity_;
};

}  // namespace Platform
