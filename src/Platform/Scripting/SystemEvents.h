#pragma once

#include <QString>
#include <memory>
#include <stop_token>
#include <vector>

#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Scripting/ScriptValue.h"
#include "Platform/Workspace/Workspace.h"

namespace Platform {

// What a script reaches outside itself, on the platform layers: System Events (processes,
// keystrokes, key codes, held modifier keys) and other applications by name (activation).
// One per script run: it remembers the granted Automation permission and the held modifiers.
class SystemEvents {
public:
    static constexpr const char* bundleIdentifier = "com.apple.systemevents";
    static constexpr const char* applicationName = "System Events";

    explicit SystemEvents(std::stop_token stop = {}) : stop_(std::move(stop)) {}

    // Every event to System Events goes through here first: the Automation permission, asked
    // for once per run. Throws -1743 when it is denied.
    void ensureAccess();

    // Processes (the running applications), resolved for reading.
    std::vector<std::shared_ptr<ScriptObject>> processes();
    RunningApplicationRef resolveProcess(const ScriptObject& process);
    ScriptValue processProperty(const ScriptObject& process, const QString& property);
    void setProcessFrontmost(const ScriptObject& process);
    static std::shared_ptr<ScriptObject> processObject(const RunningApplicationRef& app);

    // Keyboard. Each needs the Accessibility permission (1002 without it).
    void keystroke(const QString& text, EventFlags flags);
    void keyCode(int code, EventFlags flags);
    // Modifier keys by name: "command", "control", "option", "shift".
    void keyDown(const QStringList& modifiers);
    void keyUp(const QStringList& modifiers);
    EventFlags heldModifiers() const { return held_; }

    // "delay": waits on the platform clock; a stop request ends the script (-128).
    void delay(double seconds);

    // Other applications, addressed by name.
    void activateApplication(const QString& name);
    bool isApplicationFrontmost(const QString& name);

    // The message of an error that System Events reports.
    static QString systemEventsError(const QString& message);

private:
    void ensureKeystrokesAllowed();
    void post(std::uint16_t keyCode, bool down, EventFlags flags, const QString& text = {});

    std::stop_token stop_;
    bool granted_ = false;
    EventFlags held_ = 0;
};

}  // namespace Platform
