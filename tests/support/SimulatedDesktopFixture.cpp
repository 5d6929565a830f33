/*
 * Holds a simulated desktop and a manual clock for one test scope. The constructor installs both
 * globally and the destructor removes them. loadDesktop swaps in a desktop parsed from JSON whose
 * files live in the scope's temporary folder. The query helpers read the installed desktop's
 * journal or its JSON form. folder_ is declared before desktop_, so the folder exists before the
 * constructor builds the empty desktop inside it.
 */
#include "support/SimulatedDesktopFixture.h"

namespace TestSupport {

using Platform::Simulated::Desktop;

SimulatedDesktopScope::SimulatedDesktopScope()
    : clock_(std::make_shared<Platform::ManualClock>()),
      desktop_(Desktop::fromJson("{}", "empty desktop", folder_.path()).value()) {
    Platform::setClock(clock_);
    Desktop::install(desktop_);
}

// Teardown runs in the reverse order of construction: the desktop is uninstalled first, then the
// clock is cleared.
SimulatedDesktopScope::~SimulatedDesktopScope() {
    Desktop::uninstall();
    Platform::setClock(nullptr);
}

Desktop& SimulatedDesktopScope::loadDesktop(const QString& json) {
    auto loaded = Desktop::fromJson(json.toUtf8(), "test desktop", folder_.path());
    if (!loaded) {
        ADD_FAILURE() << "desktop refused: " << loaded.error().toStdString();
        // When the desktop is refused, the one already installed stays in place and is returned,
        // so the test goes on against it.
        return *desktop_;
    }
    // As a run does: the bundle folders are there for the installed-application scan.
    if (auto made = (*loaded)->makeBundleFolders(); !made)
        ADD_FAILURE() << "bundle folders not made: " << made.error().toStdString();
    // The scope drops its hold on the previous desktop here.
    desktop_ = *loaded;
    Desktop::install(desktop_);
    return *desktop_;
}

// Runs the same two steps as loadDesktop but installs nothing. Only the bundle-folder message gets
// the "test desktop: " prefix here.
QString SimulatedDesktopScope::loadError(const QString& json) {
    auto loaded = Desktop::fromJson(json.toUtf8(), "test desktop", folder_.path());
    if (!loaded) return loaded.error();
    auto made = (*loaded)->makeBundleFolders();
    return made ? QString() : "test desktop: " + made.error();
}

QJsonArray SimulatedDesktopScope::journal() const {
    return desktop_->journal();
}

// Filters entries by their "event" field and keeps them in journal order.
QJsonArray SimulatedDesktopScope::events(const QString& kind) const {
    QJsonArray matching;
    for (const auto& entry : journal())
        if (entry.toObject().value("event") == kind) matching.append(entry);
    return matching;
}

// An entry without an "element" string adds an empty string, so the list still has one item per
// event.
QStringList SimulatedDesktopScope::touched(const QString& kind) const {
    QStringList elements;
    for (const auto& entry : events(kind))
        elements.append(entry.toObject().value("element").toString());
    return elements;
}

QJsonObject SimulatedDesktopScope::lastEvent(const QString& kind) const {
    const QJsonArray matching = events(kind);
    return matching.isEmpty() ? QJsonObject() : matching.last().toObject();
}

Platform::AXElement SimulatedDesktopScope::element(const QString& path) const {
    return desktop_->element(path);
}

// Serialises the whole desktop again on every call and returns the first window with this number
// in any application.
QJsonObject SimulatedDesktopScope::window(quint32 number) const {
    for (const auto& app : desktop_->toJson().value("applications").toArray())
        for (const auto& window : app.toObject().value("windows").toArray())
            if (window.toObject().value("number").toInteger() == number) return window.toObject();
    return {};
}

// Matches bundleIdentifier exactly, and the first application that matches wins.
QJsonObject SimulatedDesktopScope::application(const QString& bundleIdentifier) const {
    for (const auto& app : desktop_->toJson().value("applications").toArray())
        if (app.toObject().value("bundleIdentifier") == bundleIdentifier) return app.toObject();
    return {};
}

}  // namespace TestSupport
