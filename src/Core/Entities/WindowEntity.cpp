/*
 * Captures a window of another application as a Shortcuts entity and resolves it back to a live
 * window. The process identifier and window number are joined into internalID; windowID() parses
 * the number back out, and axeWindow() looks up the application again by target and asks it for
 * that window. Frame values are stored as whole points, and unreadable flags are stored as false.
 * The description for logs mixes snapshot values with the live window's current state.
 */
#include "Core/Entities/WindowEntity.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Services/KeyValueTable.h"
#include "Core/Services/UntilStopped.h"

namespace {

// windowID() rejects this exact text before parsing, so an unreadable number yields no window
// rather than window 0.
const QString unreadableWindowNumber = QStringLiteral("00000");

// Frames are whole points already; beyond the 64-bit range a component is clamped.
qint64 wholePoints(double value) {
    if (std::isnan(value)) return 0;
    // The limit stays below 2^63 (about 9.223e18), so the conversion to qint64 always stays in
    // range, and infinities clamp to it as well; fractions are cut toward zero, so 12.7 gives 12
    // and -3.9 gives -3.
    constexpr double limit = 9.2e18;
    return qint64(std::clamp(value, -limit, limit));
}

bool readBool(const AxeWindow& window, const char* attribute) {
    return copyBoolAttribute(window.element(), attribute).value_or(false);
}

}  // namespace

std::optional<WindowEntity> WindowEntity::fromWindow(const AxeWindow& window) {
    WindowEntity entity;
    const auto target = InteractionTarget::fromRunningApplication(*window.app()->app());
    if (!target) return std::nullopt;
    const auto number = window.windowNumber();
    // The process identifier is found again through the target's id; a target with no running
    // application gives no snapshot.
    const auto running = runningApplicationForTarget(target->id);
    if (!running) return std::nullopt;
    // For process 812 and window 4711 the ID is "812:4711"; with an unreadable number it is
    // "812:00000".
    entity.internalID = QStringLiteral("%1:%2")
                            .arg(running->processIdentifier())
                            .arg(number ? QString::number(*number) : unreadableWindowNumber);
    entity.app = *target;
    entity.title = copyStringAttribute(window.element(), "AXTitle").value_or(QString());
    entity.windowType =
        window.isFloating() ? WindowTypeSelection::floating : WindowTypeSelection::standard;
    entity.isMainWindow = window.isMainWindow();
    entity.isFocused = window.isFocused();
    entity.isModal = readBool(window, "AXModal");
    entity.isMinimized = readBool(window, "AXMinimized");
    entity.isMaximized = window.isMaximized();
    entity.isFullScreen = readBool(window, "AXFullScreen");
    if (const auto frame = window.frame()) {
        // Width and height are stored as magnitudes; without a frame, all four values stay 0.
        entity.width = wholePoints(std::abs(frame->size.width));
        entity.height = wholePoints(std::abs(frame->size.height));
        entity.posX = wholePoints(frame->origin.x);
        entity.posY = wholePoints(frame->origin.y);
    }
    return entity;
}

std::optional<std::uint32_t> WindowEntity::windowID() const {
    // Only the piece after the last ":" counts, so "812:4711" gives 4711.
    const QStringList pieces = internalID.split(':', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    QString last = pieces.last();
    if (last == unreadableWindowNumber) return std::nullopt;
    // A leading plus sign is stripped; the digit loop then lets only ASCII digits through, so
    // other signs, spaces and letters give nothing.
    if (last.startsWith('+')) last.remove(0, 1);
    if (last.isEmpty()) return std::nullopt;
    for (const QChar c : last)
        if (c < '0' || c > '9') return std::nullopt;
    bool ok = false;
    const qulonglong number = last.toULongLong(&ok);
    // Values above 4294967295, for example "812:4294967296", give nothing, as does a failed
    // toULongLong conversion.
    if (!ok || number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return std::uint32_t(number);
}

std::shared_ptr<AxeWindow> WindowEntity::axeWindow() const {
    // The application is looked up again on each call, so an application that has quit, or an
    // unreadable window number, gives a null pointer.
    const auto running = runningApplicationForTarget(app.id);
    if (!running) return nullptr;
    const auto axeApp = AxeApp::make(running);
    const auto number = windowID();
    if (!number) return nullptr;
    return axeApp->windowWithID(*number);
}

QString WindowEntity::descriptionText() const {
    // The live window is queried once; every flag after "main window" comes from it rather than
    // from the snapshot, and all are left out when the window no longer resolves.
    const auto live = axeWindow();
    QStringList state;
    if (isMainWindow) state << "main window";
    if (live) {
        if (live->isFocused()) state << "focused window";
        if (readBool(*live, "AXMinimized")) state << "minimized";
        if (live->isMaximized()) state << "maximized";
        if (readBool(*live, "AXFullScreen")) state << "fullScreen";
        if (readBool(*live, "AXModal")) state << "modal";
    }
    OrderedTextMap pairs;
    pairs.insert({"ID", id.toString()});
    // An unreadable window number is shown as 0.
    pairs.insert({"Window ID", QString::number(windowID().value_or(0))});
    pairs.insert({"Parent", app.id});
    pairs.insert({"Title", title});
    pairs.insert({"Type", Platform::rawValue(windowType)});
    pairs.insert({"State", state.join(", ")});
    pairs.insert({"Live window",
                  live ? QStringLiteral("AxeWindow(window %1 of pid %2)")
                             .arg(live->windowNumber() ? QString::number(*live->windowNumber())
                                                       : QStringLiteral("unknown"))
                             .arg(live->app()->app()->processIdentifier())
                       : QStringLiteral("none")});
    return keyValueTable(pairs);
}

const Platform::EntityDefinition<WindowEntity>& appEntityDefinition(
    Platform::TypeTag<WindowEntity>) {
    using Platform::property;
    using W = WindowEntity;
    // Built on the first call; the entity is displayed as "<app name>: <title>".
    static const Platform::EntityDefinition<WindowEntity> definition{
        "Window (Trevalk, static snapshot)",
        &W::id,
        {
            property(&W::title, "title", "Title"),
            property(&W::app, "app", "App"),
            property(&W::windowType, "windowType", "Window Type"),
            property(&W::isMainWindow, "isMainWindow", "Is Main Window?"),
            property(&W::isFocused, "isFocused", "Is Focused Window?"),
            property(&W::isModal, "isModal", "Is Modal Window?"),
            property(&W::isMinimized, "isMinimized", "Is Minimized?"),
            property(&W::isMaximized, "isMaximized", "Is Maximized?"),
            property(&W::isFullScreen, "isFullScreen", "Is FullScreen?"),
            property(&W::width, "width", "Width"),
            property(&W::height, "height", "Height"),
            property(&W::posX, "posX", "Position X"),
            property(&W::posY, "posY", "Position Y"),
            property(&W::internalID, "internalID", "ID (internal)"),
        },
        [](const W& window) { return window.app.name + ": " + window.title; }};
    return definition;
}

std::vector<std::shared_ptr<AxeWindow>> axeWindowsFromEntities(
    const std::vector<WindowEntity>& entities, std::stop_token stop) {
    std::vector<std::shared_ptr<AxeWindow>> windows;
    // untilStopped ends the walk once a stop is requested; snapshots that no longer resolve are
    // skipped, so the output can be shorter than the input.
    for (const WindowEntity& entity : untilStopped(entities, std::move(stop)))
        if (auto window = entity.axeWindow()) windows.push_back(std::move(window));
    return windows;
}
