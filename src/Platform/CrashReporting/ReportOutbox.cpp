#include "Platform/CrashReporting/ReportOutbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <atomic>

#include "Platform/Bundle/Bundle.h"
#include "Platform/CrashReporting/CrashFile.h"
#include "Platform/CrashReporting/CrashReportingLog.h"

namespace Platform {

namespace {

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto ownerOnlyFolder = ownerOnly | QFileDevice::ExeOwner;
const QString envelopeSuffix = QStringLiteral(".envelope");
const QString partialSuffix = QStringLiteral(".partial");

// FIFOs, devices and links to them too, so that their readers set them aside.
QStringList filesEndingIn(const QString& folder, const QString& suffix) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({"*" + suffix}, QDir::Files | QDir::System, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Tried rather than judged from permissions, which the superuser passes where nothing can be
// created (a read-only mount, /proc).
bool canCreateFileIn(const QString& folder) {
    QTemporaryFile probe(folder + "/.write-test-XXXXXX");
    return probe.open();
}

}  // namespace

QString ReportOutbox::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + "/.local/state";
    const QString identifier =
        Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.wexo.trevalk"));
    return state + "/" + identifier + "/crash-reports";
}

ReportOutbox::ReportOutbox(QString path, int capacity)
    : path_(std::move(path)), capacity_(capacity) {}

bool ReportOutbox::prepare() const {
    if (!QDir().mkpath(path_)) {
        crashReportingLog().error("Could not create the report folder %s", path_);
        return false;
    }
    if (!QFile::setPermissions(path_, ownerOnlyFolder)) {
        // Most often the folder is read-only to us (another owner, a read-only file system).
        if (!canCreateFileIn(path_))
            crashReportingLog().error("The report folder %s cannot be written", path_);
        else
            crashReportingLog().error("Could not restrict the report folder %s to its owner",
                                      path_);
        return false;
    }
    sweepStalePartialFiles();
    return true;
}

void ReportOutbox::sweepStalePartialFiles() const {
    const QDateTime staleBefore =
        QDateTime::currentDateTimeUtc().addSecs(-std::chrono::seconds(stalePartialAge).count());
    const QDir dir(path_);
    for (const QFileInfo& file :
         dir.entryInfoList({"*" + partialSuffix}, QDir::Files | QDir::Hidden | QDir::System))
        if (file.lastModified().toUTC() < staleBefore) QFile::remove(file.filePath());
}

std::optional<QString> ReportOutbox::add(const Envelope& envelope) const {
    // Named so that the name order is the order of writing, within a millisecond too.
    static std::atomic<unsigned> sequence{0};
    const QString name = QStringLiteral("%1-%2-%3")
                             .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QChar('0'))
                             .arg(sequence++ % 1'000'000, 6, 10, QChar('0'))
                             .arg(envelope.eventId());
    const QString final = QDir(path_).filePath(name + envelopeSuffix);
    const QString partial = QDir(path_).filePath("." + name + partialSuffix);
    // Created readable by the owner only, and only complete files carry the envelope suffix.
    QFile file(partial);
    const QByteArray data = envelope.serialize();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) ||
        file.write(data) != data.size() || !file.flush()) {
        crashReportingLog().error("Could not write report %s: %s", envelope.eventId(),
                                  file.errorString());
        // By path: QFile::remove() keeps the file when closing it fails to flush.
        file.close();
        QFile::remove(partial);
        return std::nullopt;
    }
    file.close();
    if (!QFile::rename(partial, final)) {
        crashReportingLog().error("Could not store report %s", envelope.eventId());
        QFile::remove(partial);
        return std::nullopt;
    }
    trim();
    return final;
}

void ReportOutbox::trim() const {
    const QStringList pending = pendingEnvelopes();
    for (qsizetype i = 0; i + capacity_ < pending.size(); ++i) {
        crashReportingLog().error("The report folder is full; dropping the oldest report %s",
                                  QFileInfo(pending[i]).fileName());
        QFile::remove(pending[i]);
    }
}

QStringList ReportOutbox::pendingEnvelopes() const {
    return filesEndingIn(path_, envelopeSuffix);
}

QStringList ReportOutbox::pendingCrashFiles() const {
    return filesEndingIn(path_, crashFileSuffix);
}

void ReportOutbox::setAside(const QString& file) {
    QFile::remove(file + ".damaged");
    QFile::rename(file, file + ".damaged");
}

}  // namespace Platform
