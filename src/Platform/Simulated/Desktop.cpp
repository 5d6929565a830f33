/*
 * Wraps a DesktopState behind a recursive mutex, and every accessor goes through withState, which
 * first completes the launches that are due. Desktops are made from JSON text by readDesktop,
 * whether the text comes from a file or from the built-in resource, or else from a fixed empty
 * state. They are written back through writeDesktop. install() turns one desktop into the
 * providers behind the platform interfaces, and uninstall() swaps in the shared empty desktop
 * instead of leaving those interfaces unset.
 */
#include "Platform/Simulated/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include "Platform/Files/ReadFile.h"
#include "Platform/Files/WriteFile.h"
#include "Platform/Simulated/BundleFolders.h"
#include "Platform/Simulated/DesktopReader.h"
#include "Platform/Simulated/DesktopWriter.h"
#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/Providers.h"

namespace Platform::Simulated {

std::expected<std::shared_ptr<Desktop>, QString> Desktop::fromJson(const QByteArray& text,
                                                                   const QString& sourceName,
                                                                   const QString& baseFolder) {
    auto state = readDesktop(text, sourceName, baseFolder);
    if (!state) return std::unexpected(state.error());
    return std::make_shared<Desktop>(std::move(*state));
}

// The read limit is the same as save()'s default maxBytes, so a file saved with the defaults
// always loads again. A relative applications root resolves against the file's own folder.
std::expected<std::shared_ptr<Desktop>, QString> Desktop::load(const QString& path) {
    const auto text = readRegularFile(path, maxFileBytes);
    if (!text) return std::unexpected(path + ": cannot be read: " + text.error().reason);
    return fromJson(*text, path, QFileInfo(path).absolutePath());
}

QByteArray Desktop::builtInJson() {
    QFile file(":/Simulated/desktop.json");
    // An unreadable resource gives empty text rather than an error, and builtIn passes that text
    // to fromJson unchanged.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::expected<std::shared_ptr<Desktop>, QString> Desktop::builtIn(const QString& baseFolder) {
    return fromJson(builtInJson(), "built-in desktop", baseFolder);
}

std::shared_ptr<Desktop> Desktop::empty() {
    // The state is built once, on the first call, and every caller then gets the same instance, so
    // each uninstall() installs one and the same desktop.
    static const auto instance = [] {
        DesktopState state;
        state.screens = {Screen{{0, 0, 1440, 900}, {0, 0, 1440, 875}}};
        // A folder that does not exist: the installed-application scan finds nothing.
        state.applicationsRoot = state.applicationsRootText = ":/Simulated/no-applications";
        return std::make_shared<Desktop>(std::move(state));
    }();
    return instance;
}

Desktop::Desktop(DesktopState state) : state_(std::move(state)) {}

QJsonObject Desktop::toJson() const {
    // Writes the root text as it was read, unlike save(), which recomputes a relative root for the
    // target file.
    return withState([](DesktopState& s) { return writeDesktop(s, s.applicationsRootText); });
}

std::expected<void, QString> Desktop::save(const QString& path, qint64 maxBytes) const {
    const QJsonObject json = withState([&](DesktopState& s) {
        // Example: a root read as "apps" next to /a/desk.json resolves to /a/apps. Saving to
        // /b/desk.json writes "../a/apps", so the copy still points at the same folder.
        const bool relative = QDir::isRelativePath(s.applicationsRootText);
        const QString root =
            relative ? QDir(QFileInfo(path).absolutePath()).relativeFilePath(s.applicationsRoot)
                     : s.applicationsRootText;
        return writeDesktop(s, root);
    });
    // People read small desktops; a large one is written compact (the indented form is about
    // four times the size), so that a desktop whose compact form loads also saves again.
    QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // Example with the defaults: a compact text of 800 KB is within maxIndentedBytes, so the
    // indented form is tried and kept if it stays within 64 MB. A compact text of 2 MB is written
    // compact.
    if (text.size() <= maxIndentedBytes) {
        QByteArray indented = QJsonDocument(json).toJson(QJsonDocument::Indented);
        if (indented.size() <= maxBytes) text = std::move(indented);
    }
    // This is checked after the form is chosen, so only a text that is still too large is refused,
    // and it is refused before the old file is touched.
    if (text.size() > maxBytes)
        return std::unexpected(
            QStringLiteral("%1: cannot be saved: larger than %2, which would not load again")
                .arg(path, byteSizeText(maxBytes)));
    if (auto written = replaceFileWhole(path, text); !written)
        return std::unexpected(path + ": cannot be saved: " + written.error());
    return {};
}

std::expected<void, QString> Desktop::makeBundleFolders() const {
    return withState([](DesktopState& s) { return createBundleFolders(s); });
}

QJsonArray Desktop::journal() const {
    return withState([](DesktopState& s) { return s.journal; });
}

void Desktop::clearJournal() {
    withState([](DesktopState& s) { s.journal = QJsonArray(); });
}

CallCounts Desktop::callCounts() const {
    return withState([](DesktopState& s) { return s.counts; });
}

void Desktop::resetCallCounts() {
    withState([](DesktopState& s) { s.counts = CallCounts{}; });
}

AXElement Desktop::element(const QString& path) const {
    return withState([&](DesktopState& s) { return AXElement(resolvePath(s, path)); });
}

QString Desktop::pathOf(const AXElement& element) const {
    return withState([&](DesktopState& s) { return Simulated::pathOf(s, element.id()); });
}

QString Desktop::applicationsRoot() const {
    return withState([](DesktopState& s) { return s.applicationsRoot; });
}

void Desktop::install(const std::shared_ptr<Desktop>& desktop) {
    // All five providers are made from the one desktop before any of them is set.
    const Providers providers = makeProviders(desktop);
    setAccessibilityProvider(providers.accessibility);
    setWorkspace(providers.workspace);
    setScreenProvider(providers.screens);
    setEventPoster(providers.events);
    setAutomationPermissions(providers.permissions);
}

void Desktop::uninstall() {
    // Installing the empty desktop instead of clearing the providers keeps every platform
    // interface answering.
    install(empty());
}

}  // namespace Platform::Simulated
