#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

// Hands URLs to the desktop: web pages to the browser, "mailto:" links to the mail program,
// files to the file manager. Tests replace it with a recording one.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens an absolute URL with the desktop's handler; false when it could not be handed over.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the given files in the file manager, selected; false when nothing could be started.
    virtual bool revealFiles(const QStringList& paths) = 0;
};

// Starts one program detached with its arguments (no shell); true when it started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

// The desktop's handlers: `xdg-open URL` for URLs; for files the file manager's
// org.freedesktop.FileManager1.ShowItems call through `dbus-send`, or `xdg-open FOLDER` when
// that cannot be started. Every value is one argument of its own, never parsed by a shell.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(ProgramLauncher launcher = {});
    bool openUrl(const QUrl& url) override;
    bool revealFiles(const QStringList& paths) override;

private:
    ProgramLauncher launch_;
};

// Keeps what it was asked to open and opens nothing; for tests.
class RecordingUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
    bool revealFiles(const QStringList& paths) override;

    std::vector<QUrl> openedUrls() const;
    std::vector<QStringList> revealedFiles() const;
    // What openUrl and revealFiles answer (true unless a test says otherwise).
    void setAnswer(bool answer);

private:
    mutable std::mutex mutex_;
    std::vector<QUrl> opened_;
    std::vector<QStringList> revealed_;
    bool answer_ = true;
};

// The current opener: the desktop's unless one was installed.
std::shared_ptr<UrlOpener> urlOpener();
void setUrlOpener(std::shared_ptr<UrlOpener> opener);

}  // namespace Platform
