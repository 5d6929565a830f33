#pragma once

#include <QJsonObject>
#include <QObject>
#include <expected>
#include <functional>
#include <mutex>

#include "Platform/Defaults/DefaultsKey.h"

class QFileSystemWatcher;

namespace Platform {

// The typed user-defaults store. A suite is one JSON object file; every write is a
// read-modify-write under an exclusive file lock and replaces the file atomically, so threads
// and processes sharing the suite lose nothing and a crash leaves the old or the new file, whole. A
// missing file reads as defaults; a damaged file is moved aside (kept as evidence), logged, and
// reads as defaults. A file that exists but cannot be read also reads as defaults, and is never
// replaced: writes are refused and logged. A write that fails (a full disk) is logged and leaves
// the file as it was; update() tells the caller. Loading the suite removes what writes that were
// killed left beside the file.
class Defaults : public QObject {
    Q_OBJECT
public:
    // The standard suite, shared by every process of the user:
    // $XDG_CONFIG_HOME/com.wexo.trevalk/defaults.json (~/.config/... when unset).
    static Defaults& standard();
    static QString standardFilePath();

    // Reads the suite's file, or says why it could not. Tests stand in for the file system with
    // it: a suite run with privileges that read any file never sees a refusal otherwise.
    using FileReader = std::function<std::expected<QByteArray, QString>(const QString& path)>;
    static std::expected<QByteArray, QString> readWholeFile(const QString& path);

    // A suite file larger than this is not read, and so never replaced.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    explicit Defaults(QString filePath, QObject* parent = nullptr,
                      FileReader reader = readWholeFile);
    ~Defaults() override;

    const QString& filePath() const { return filePath_; }

    // The stored value, or an undefined value when nothing is stored under the key (or the file
    // cannot be read).
    QJsonValue value(const QString& key) const;
    void setValue(const QString& key, const QJsonValue& value);
    // Replaces the stored value with change(stored) while holding the suite's lock and returns
    // it; or why it was not stored: the file cannot be read (and so is left as it is) or cannot
    // be written, with the system's reason ("No space left on device").
    std::expected<QJsonValue, QString> update(
        const QString& key, const std::function<QJsonValue(const QJsonValue&)>& change);

    template <class T>
    T get(const DefaultsKey<T>& key) const {
        return defaultsValueFromJson<T>(value(key.name)).value_or(key.defaultValue);
    }
    template <class T>
    void set(const DefaultsKey<T>& key, const T& newValue) {
        setValue(key.name, QJsonValue(newValue));
    }
    template <class T>
    std::expected<T, QString> update(const DefaultsKey<T>& key, const std::function<T(T)>& change) {
        const auto stored = update(key.name, [&](const QJsonValue& old) {
            return QJsonValue(change(defaultsValueFromJson<T>(old).value_or(key.defaultValue)));
        });
        if (!stored) return std::unexpected(stored.error());
        return defaultsValueFromJson<T>(*stored).value_or(key.defaultValue);
    }

signals:
    // A key's stored value changed, in this process or in another one sharing the suite.
    void valueChanged(const QString& key);

private:
    // The file's contents: empty when there is none or it was damaged (and moved aside);
    // why not when it exists but cannot be read, so it must not be replaced.
    std::expected<QJsonObject, QString> readFile() const;
    std::expected<void, QString> writeLocked(const QJsonObject& object);
    void noticeContents(const QJsonObject& contents) const;
    void watch();

    QString filePath_;
    FileReader reader_;
    QFileSystemWatcher* watcher_ = nullptr;
    mutable std::mutex mutex_;
    mutable QJsonObject lastSeen_;
};

}  // namespace Platform
