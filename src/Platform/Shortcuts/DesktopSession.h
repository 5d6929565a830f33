#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace Platform::Simulated {
class Desktop;
}

namespace Platform::Shortcuts {

// The simulated desktop one command runs against: a file chosen with --desktop, or the
// user's own copy, made from the built-in desktop on first use so that each run sees what the
// previous one did. Opening installs it behind the platform interfaces; save() writes the
// changed desktop back atomically. Failures throw UsageError.
class DesktopSession {
public:
    // An empty path means the user's copy.
    explicit DesktopSession(QString path);
    ~DesktopSession();

    // $XDG_STATE_HOME/com.wexo.trevalk/desktop.json (~/.local/state/... when unset).
    static QString userDesktopPath();

    const QString& path() const { return path_; }
    bool isOpen() const { return desktop_ != nullptr; }

    // Loads and installs the desktop (once); the user's copy is made when missing.
    void open();
    // Replaces the file with the built-in desktop.
    void reset();
    // The desktop in its file format.
    QByteArray show();
    // Writes the open desktop back to its file.
    void save();

private:
    QString path_;
    std::shared_ptr<Simulated::Desktop> desktop_;
};

}  // namespace Platform::Shortcuts
