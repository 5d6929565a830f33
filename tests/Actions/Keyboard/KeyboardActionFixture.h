#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetManager.h"
#include "Platform/Defaults/Defaults.h"
#include "support/ActionTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

namespace KeyboardActionTest {

// Editor (pid 600, frontmost): Notes (10) with a focused text area, and an Edit menu whose
// "Select All" answers Command-A. Viewer (pid 700): Page (20) with a focused text area.
// Sketch: installed, launches in 1 s with Sketch 1 (30). Broken: installed, opening fails.
inline const char* keyboardDesktop = R"({
  "permissions": { "accessibility": %1, "automation": "%2" },
  "frontmost": "com.example.editor",
  "applications": [
    { "bundleIdentifier": "com.example.editor", "name": "Editor", "running": true, "pid": 600,
      "bundlePath": "/Applications/Editor.app",
      "windows": [ { "number": 10, "title": "Notes", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ],
      "menuBar": [ { "title": "Edit", "items": [ { "title": "Select All", "shortcut": "cmd+a" } ] } ] },
    { "bundleIdentifier": "com.example.viewer", "name": "Viewer", "running": true, "pid": 700,
      "bundlePath": "/Applications/Viewer.app",
      "windows": [ { "number": 20, "title": "Page", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] },
    { "bundleIdentifier": "com.example.sketch", "name": "Sketch", "launchSeconds": 1,
      "bundlePath": "/Applications/Sketch.app",
      "windows": [ { "number": 30, "title": "Sketch 1", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] },
    { "bundleIdentifier": "com.example.broken", "name": "Broken", "openFails": true,
      "bundlePath": "/Applications/Broken.app" }
  ]
})";

class Fixture : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        load();
        Platform::Defaults::standard();  // made on the main thread, as the programs do
    }

    void load(bool accessibility = true, const char* automation = "granted") {
        loadDesktop(
            QString::fromUtf8(keyboardDesktop).arg(accessibility ? "true" : "false", automation));
        InteractionTargetManager::resetShared();  // this desktop's installed applications
    }

    // A target as a stored shortcut may hold it, whether or not any application has its id.
    static Platform::IntentValue target(const QString& id, const QString& name) {
        return Platform::IntentValueTraits<InteractionTarget>::toValue({id, name});
    }

    static qint64 runCount() { return TestSupport::storedRunCount(); }

    // Runs an action as the host does, with the confirmation answered by `confirm`.
    template <class Action>
    static Platform::IntentValue run(Platform::ParameterValues values,
                                     Platform::ConfirmationHandler confirm = {},
                                     std::stop_token stop = {}) {
        return TestSupport::runAsHost<Action>(std::move(values), std::move(confirm), stop);
    }

    // The error a body throws, as the user would read it; nothing when it throws none.
    static std::optional<QString> failureOf(const std::function<void()>& body) {
        try {
            body();
        } catch (const Platform::UserFacingError& error) {
            return error.localizedDescription();
        } catch (const std::exception& other) {
            return "not a user-facing error: " + QString::fromUtf8(other.what());
        }
        return std::nullopt;
    }

    QString typedInto(quint32 windowNumber) const {
        return window(windowNumber)["children"].toArray()[0].toObject()["value"].toString();
    }
    QString frontmost() const { return desktop().toJson()["frontmost"].toString(); }

    // The posted keyboard events as "code down|up flags(hex)[ text]".
    QStringList keyEvents() const {
        QStringList lines;
        for (const auto& entry : events("key")) {
            const QJsonObject event = entry.toObject();
            QString line = QStringLiteral("%1 %2 %3")
                               .arg(event["code"].toInt())
                               .arg(event["down"].toBool() ? "down" : "up")
                               .arg(event["flags"].toInteger(), 0, 16);
            if (event.contains("text")) line += " " + event["text"].toString();
            lines << line;
        }
        return lines;
    }
};

}  // namespace KeyboardActionTest
