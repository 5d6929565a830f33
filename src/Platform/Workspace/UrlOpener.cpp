/*
 * Hands URLs and files to desktop programs, starting them detached through a launcher that can be
 * replaced; the recording opener keeps the requests instead of acting on them. DesktopUrlOpener
 * checks that the URL is absolute and then runs xdg-open. For files it tries the file manager's
 * D-Bus ShowItems call through dbus-send, and falls back to opening the first file's folder. The
 * static slot holds the current opener, and its factory hands out one shared DesktopUrlOpener.
 */
#include "Platform/Workspace/UrlOpener.h"

#include <QFileInfo>
#include <QProcess>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"
#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

Logger logger() {
    return Logger(Bundle::main().bundleIdentifier().value_or("com.wexo.trevalk"), "UrlOpener");
}

bool startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

ProviderSlot<UrlOpener>& slot() {
    static ProviderSlot<UrlOpener> instance([] -> std::shared_ptr<UrlOpener> {
        static const auto desktop = std::make_shared<DesktopUrlOpener>();
        return desktop;
    });
    return instance;
}

}  // namespace

// An empty launcher (the default) falls back to startDetached, so tests can pass one that records
// calls instead.
DesktopUrlOpener::DesktopUrlOpener(ProgramLauncher launcher)
    : launch_(launcher ? std::move(launcher) : ProgramLauncher(startDetached)) {}

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    // Only absolute URLs: a scheme never starts with "-", so the handler cannot take the
    // argument for one of its options.
    if (!url.isValid() || url.scheme().isEmpty()) {
        logger().error("Not opening %s: it is no absolute URL", url.toString());
        return false;
    }
    // FullyEncoded turns spaces and other unsafe characters into percent escapes, so the single
    // argument carries the whole URL.
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!launch_("xdg-open", {text})) {
        logger().error("Could not start xdg-open for %s", text);
        return false;
    }
    return true;
}

bool DesktopUrlOpener::revealFiles(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    QStringList uris;
    for (const QString& path : paths)
        uris
            << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // The call goes over the session bus to the FileManager1 object. ShowItems takes the array of
    // file URIs, joined by commas for dbus-send, and a startup id, sent here as an empty string.
    const QStringList showItems{"--session",
                                "--dest=org.freedesktop.FileManager1",
                                "--type=method_call",
                                "/org/freedesktop/FileManager1",
                                "org.freedesktop.FileManager1.ShowItems",
                                "array:string:" + uris.join(','),
                                "string:"};
    // True means only that dbus-send started, because the launch is detached and no reply is
    // awaited.
    if (launch_("dbus-send", showItems)) return true;
    // The fallback opens only the folder of the first path, with nothing selected in it.
    const QString folder = QFileInfo(paths.first()).absolutePath();
    if (launch_("xdg-open", {QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)}))
        return true;
    logger().error("Could not show %s in the file manager", paths.join(", "));
    return false;
}

bool RecordingUrlOpener::openUrl(const QUrl& url) {
    std::lock_guard guard(mutex_);
    opened_.push_back(url);
    return answer_;
}

bool RecordingUrlOpener::revealFiles(const QStringList& paths) {
    std::lock_guard guard(mutex_);
    revealed_.push_back(paths);
    return answer_;
}

std::vector<QUrl> RecordingUrlOpener::openedUrls() const {
    std::lock_guard guard(mutex_);
    return opened_;
}

std::vector<QStringList> RecordingUrlOpener::revealedFiles() const {
    std::lock_guard guard(mutex_);
    return revealed_;
}

void RecordingUrlOpener::setAnswer(bool answer) {
    std::lock_guard guard(mutex_);
    answer_ = answer;
}

std::shared_ptr<UrlOpener> urlOpener() {
    return slot().get();
}

void setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    slot().set(std::move(opener));
}

}  // namespace Platform
