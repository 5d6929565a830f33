/*
 * Takes a snapshot of a running application through its accessibility element, along with
 * snapshots of its windows, and describes it for debug logs and for the intents platform. fromApp
 * reads each attribute once; nothing in the entity refers back to the live application afterwards.
 */
#include "Core/Entities/RunningAppEntity.h"

#include <QStringList>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/KeyValueTable.h"

namespace {

// A missing window gives no snapshot, and so does a window that fromWindow cannot capture.
std::optional<WindowEntity> snapshotOf(const std::shared_ptr<AxeWindow>& window) {
    return window ? WindowEntity::fromWindow(*window) : std::nullopt;
}

}  // namespace

RunningAppEntity RunningAppEntity::fromApp(const std::shared_ptr<AxeApp>& app) {
    RunningAppEntity entity;
    // app and its running application are dereferenced without a check, so both must be present; a
    // missing localized name becomes "unknown".
    entity.name = app->app()->localizedName().value_or(QStringLiteral("unknown"));
    const auto elements = copyElementArrayAttribute(app->element(), "AXWindows")
                              .value_or(std::vector<Platform::AXElement>());
    // Windows whose snapshot fails are left out, so windows.size() can be lower than the number of
    // elements in AXWindows.
    for (const auto& window : axeWindowsFromElements(elements, app))
        if (auto snapshot = WindowEntity::fromWindow(*window)) entity.windows.push_back(*snapshot);
    entity.isFrontmost = copyBoolAttribute(app->element(), "AXFrontmost").value_or(false);
    entity.isHidden = copyBoolAttribute(app->element(), "AXHidden").value_or(false);
    // The main and focused windows are captured separately, so each is a copy taken independently
    // of the matching entry in windows.
    entity.mainWindow = snapshotOf(app->windowForAttribute("AXMainWindow"));
    entity.focusedWindow = snapshotOf(app->windowForAttribute("AXFocusedWindow"));
    return entity;
}

QString RunningAppEntity::descriptionText() const {
    // For an application that is both frontmost and hidden, the State row reads "frontmost,
    // hidden"; with neither it is empty.
    QStringList state;
    if (isFrontmost) state << "frontmost";
    if (isHidden) state << "hidden";
    OrderedTextMap pairs;
    pairs.insert({"Name", name});
    pairs.insert({"State", state.join(", ")});
    pairs.insert({"Windows", QString::number(windows.size())});
    pairs.insert({"Main window", mainWindow ? mainWindow->title : QString()});
    pairs.insert({"Focused window", focusedWindow ? focusedWindow->title : QString()});
    return keyValueTable(pairs);
}

const Platform::EntityDefinition<RunningAppEntity>& appEntityDefinition(
    Platform::TypeTag<RunningAppEntity>) {
    using Platform::property;
    using R = RunningAppEntity;
    // Built on the first call; the entity is displayed in Shortcuts by its name alone.
    static const Platform::EntityDefinition<RunningAppEntity> definition{
        "Running App (Trevalk, static snapshot)",
        &R::id,
        {
            property(&R::name, "name", "Name"),
            property(&R::mainWindow, "mainWindow", "Main Window"),
            property(&R::focusedWindow, "focusedWindow", "Focused Window"),
            property(&R::windows, "windows", "Windows"),
            property(&R::isFrontmost, "isFrontmost", "Is Frontmost?"),
            property(&R::isHidden, "isHidden", "Is Hidden?"),
        },
        [](const R& app) { return app.name; }};
    return definition;
}
