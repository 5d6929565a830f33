#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <expected>
#include <memory>
#include <mutex>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Simulated/CallCounts.h"
#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// A simulated desktop: screens, installed and running applications with their accessibility
// trees, permissions, a journal of what was done to it, and counters of the accessibility
// calls it answered. Loaded from and saved to JSON (docs/simulated-desktop.md); safe to use
// from several threads. install() makes it stand behind every platform interface.
class Desktop {
public:
    // Reads a desktop from JSON text. sourceName names it in errors; a relative
    // applicationsRoot is taken from baseFolder. Reading writes nothing: makeBundleFolders()
    // makes the applications' bundle folders.
    static std::expected<std::shared_ptr<Desktop>, QString> fromJson(const QByteArray& text,
                                                                     const QString& sourceName,
                                                                     const QString& baseFolder);
    // Reads a regular file of at most maxFileBytes.
    static std::expected<std::shared_ptr<Desktop>, QString> load(const QString& path);
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxIndentedBytes = 1024 * 1024;
    // The built-in default desktop (examples/desktop.json), its applications root under
    // baseFolder.
    static std::expected<std::shared_ptr<Desktop>, QString> builtIn(const QString& baseFolder);
    static QByteArray builtInJson();
    // A desktop with no applications and one 1440x900 screen, shared; what the programs and
    // the tests install at start, until they have a desktop of their own.
    static std::shared_ptr<Desktop> empty();

    explicit Desktop(DesktopState state);

    // The whole current state in the file format, journal included.
    QJsonObject toJson() const;
    // Writes the desktop atomically; a relative applications root is rewritten relative to
    // the new file's folder. The file is indented while it fits maxBytes and the compact form
    // is at most maxIndentedBytes, compact otherwise. A file larger than maxBytes, which load()
    // would refuse, is not written: the old file stays.
    std::expected<void, QString> save(const QString& path, qint64 maxBytes = maxFileBytes) const;

    // Makes the applications root and the applications' bundle folders where they are missing
    // (createBundleFolders); the error names the folder that failed.
    std::expected<void, QString> makeBundleFolders() const;

    QJsonArray journal() const;
    void clearJournal();
    CallCounts callCounts() const;
    void resetCallCounts();

    // The element a path names ("window:77/button:Send"); a null element when none.
    AXElement element(const QString& path) const;
    QString pathOf(const AXElement& element) const;
    QString applicationsRoot() const;

    // Installs the desktop as the accessibility provider, workspace, screen provider, event
    // poster and automation permissions; uninstall() goes back to the shared empty desktop.
    static void install(const std::shared_ptr<Desktop>& desktop);
    static void uninstall();

    // Runs f on the state under the desktop's lock, after finishing due launches. The lock is
    // recursive, so f may call the desktop's other members.
    template <typename F>
    decltype(auto) withState(F&& f) const {
        std::lock_guard lock(mutex_);
        state_.advanceLaunches();
        return f(state_);
    }

private:
    mutable std::recursive_mutex mutex_;
    mutable DesktopState state_;
};

}  // namespace Platform::Simulated
