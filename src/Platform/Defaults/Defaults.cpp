#include "Platform/Defaults/Defaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QThread>
#include <cerrno>

#include "Platform/Files/ReadFile.h"
#include "Platform/Files/WriteFile.h"
#include "Platform/Log/Logger.h"

namespace Platform {

namespace {

Logger logger() {
    return Logger("com.wexo.trevalk", "Defaults");
}

// Holds the suite's lock for one read or read-modify-write: threads of this process queue on a
// mutex first, so the lock file only arbitrates between processes. The lock goes with the
// process, so one that dies leaves nothing stale, and taking it writes nothing to the disk.
class SuiteLock {
public:
    explicit SuiteLock(const QString& filePath) : threads_(processMutex()) {
        fd_ = ::open(QFile::encodeName(filePath + ".lock").constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        int locked = -1;
        while (fd_ >= 0 && (locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) logger().error("Could not lock %s", filePath);
    }
    ~SuiteLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SuiteLock(const SuiteLock&) = delete;
    SuiteLock& operator=(const SuiteLock&) = delete;

private:
    static std::mutex& processMutex() {
        static std::mutex mutex;
        return mutex;
    }
    std::lock_guard<std::mutex> threads_;
    int fd_ = -1;
};

QString keepAsidePath(const QString& filePath) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMdd-hhmmss");
    QString candidate = filePath + ".damaged-" + stamp;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = filePath + ".damaged-" + stamp + "-" + QString::number(n);
    return candidate;
}

}  // namespace

QString Defaults::standardFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return base + "/com.wexo.trevalk/defaults.json";
}

Defaults& Defaults::standard() {
    static Defaults* instance = new Defaults(standardFilePath());
    return *instance;
}

std::expected<QByteArray, QString> Defaults::readWholeFile(const QString& path) {
    auto read = readRegularFile(path, maxFileBytes);
    if (!read) return std::unexpected(read.error().reason);
    return std::move(*read);
}

Defaults::Defaults(QString filePath, QObject* parent, FileReader reader)
    : QObject(parent), filePath_(std::move(filePath)), reader_(std::move(reader)) {
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    {
        SuiteLock lock(filePath_);
        removeLeftNewFiles(filePath_);
        std::lock_guard guard(mutex_);
        lastSeen_ = readFile().value_or(QJsonObject());
    }
    // The suite lives on the main thread, whoever makes it first, so its file watcher and its
    // change signals belong to the thread that runs the event loop.
    auto* app = QCoreApplication::instance();
    if (app && !parent && QThread::currentThread() != app->thread()) {
        moveToThread(app->thread());
        QMetaObject::invokeMethod(
            this, [this] { watch(); }, Qt::QueuedConnection);
    } else {
        watch();
    }
}

Defaults::~Defaults() = default;

QJsonValue Defaults::value(const QString& key) const {
    SuiteLock lock(filePath_);
    std::lock_guard guard(mutex_);
    const auto contents = readFile();
    if (!contents) return QJsonValue(QJsonValue::Undefined);
    noticeContents(*contents);
    return contents->value(key);
}

void Defaults::setValue(const QString& key, const QJsonValue& newValue) {
    update(key, [&](const QJsonValue&) { return newValue; });
}

std::expected<QJsonValue, QString> Defaults::update(
    const QString& key, const std::function<QJsonValue(const QJsonValue&)>& change) {
    QJsonValue stored;
    {
        SuiteLock lock(filePath_);
        std::lock_guard guard(mutex_);
        auto contents = readFile();
        if (!contents) {
            // Writing now would replace every other key the file holds.
            logger().error("Not writing %s to %s: the file exists but cannot be read", key,
                           filePath_);
            return std::unexpected(contents.error());
        }
        noticeContents(*contents);
        stored = change(contents->value(key));
        if (contents->value(key) == stored) return stored;
        contents->insert(key, stored);
        if (auto written = writeLocked(*contents); !written)
            return std::unexpected(written.error());
        lastSeen_ = *contents;
    }
    emit valueChanged(key);
    return stored;
}

std::expected<QJsonObject, QString> Defaults::readFile() const {
    if (!QFileInfo::exists(filePath_)) return QJsonObject();
    const auto read = reader_(filePath_);
    if (!read) {
        logger().error("Could not read %s: %s", filePath_, read.error());
        return std::unexpected(read.error());
    }
    const QByteArray& data = *read;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) return document.object();

    // Keep the damaged file for inspection instead of overwriting it with the next write.
    const QString aside = keepAsidePath(filePath_);
    QFile::rename(filePath_, aside);
    logger().error("The defaults file %s is damaged (%s); it was kept as %s and defaults are used",
                   filePath_,
                   error.error == QJsonParseError::NoError ? QStringLiteral("not an object")
                                                           : error.errorString(),
                   aside);
    return QJsonObject();
}

std::expected<void, QString> Defaults::writeLocked(const QJsonObject& object) {
    auto written =
        replaceFileWhole(filePath_, QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!written) logger().error("Could not write %s: %s", filePath_, written.error());
    return written;
}

// Announces keys that another process changed since this one last looked. Called with mutex_ held.
void Defaults::noticeContents(const QJsonObject& contents) const {
    if (contents == lastSeen_) return;
    QStringList changed;
    for (auto it = contents.begin(); it != contents.end(); ++it)
        if (lastSeen_.value(it.key()) != it.value()) changed << it.key();
    for (auto it = lastSeen_.begin(); it != lastSeen_.end(); ++it)
        if (!contents.contains(it.key())) changed << it.key();
    lastSeen_ = contents;
    auto* self = const_cast<Defaults*>(this);
    for (const QString& key : changed)
        QMetaObject::invokeMethod(
            self, [self, key] { emit self->valueChanged(key); }, Qt::QueuedConnection);
}

void Defaults::watch() {
    // The file is replaced on every write, so watch its folder and re-read on any change.
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(QFileInfo(filePath_).absolutePath());
    // Reads here take no file lock: writers replace the file atomically, and locking would
    // itself change the folder and wake the watcher again.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        std::lock_guard guard(mutex_);
        if (const auto contents = readFile()) noticeContents(*contents);
    });
}

}  // namespace Platform
