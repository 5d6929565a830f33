/*
 * Carries out a script's System Events commands on the platform's workspace, accessibility and
 * event-posting layers. Every process and keyboard call goes through ensureAccess, which asks for
 * the Automation permission and caches a grant, and keyboard calls also need the process to be
 * trusted for accessibility. Modifiers pressed with key down stay in held_ and are added to every
 * later keystroke, key code and modifier event until key up releases them. Process specifiers are
 * resolved afresh against the running applications on each use, and keystroke and delay check the
 * stop token so a stop request ends the script with a cancel error.
 */
#include "Platform/Scripting/SystemEvents.h"

#include <QFileInfo>
#include <chrono>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Clock/Clock.h"
#include "Platform/Events/UsKeyLayout.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/TextCharacters.h"
#include "Platform/Workspace/Permissions.h"

namespace Platform {

namespace {

struct ModifierKey {
    const char* name;
    std::uint16_t keyCode;
    EventFlags flag;
};

// Each modifier name maps to the key code posted for it and the flag kept in held_ while it is
// down; key down and key up accept only these four names.
constexpr ModifierKey modifierKeys[] = {
    {"command", 55, EventFlag::command},
    {"shift", 56, EventFlag::shift},
    {"option", 58, EventFlag::option},
    {"control", 59, EventFlag::control},
};

// Names compare exactly, so "Command" or "command down" throws a cant-make-type error.
const ModifierKey& modifierKey(const QString& name) {
    for (const auto& key : modifierKeys)
        if (name == QLatin1String(key.name)) return key;
    throw ScriptError(ScriptErrorNumber::cantMakeType,
                      "Can't make " + name + " into type modifier key.");
}

// No escaping is added, so a name containing a quote appears as it is inside the message.
QString quoted(const QString& text) {
    return "\"" + text + "\"";
}

// Marked noreturn so callers can end a path with it and need no return value after it.
[[noreturn]] void cantGet(const QString& what) {
    throw ScriptError(ScriptErrorNumber::noSuchObject,
                      SystemEvents::systemEventsError("Can't get " + what + "."));
}

}  // namespace

QString SystemEvents::systemEventsError(const QString& message) {
    return QString::fromLatin1(applicationName) + " got an error: " + message;
}

// A denial is not remembered, so the next call asks again; a missing permissions service counts as
// a denial.
void SystemEvents::ensureAccess() {
    if (granted_) return;
    const auto permissions = automationPermissions();
    if (!permissions || !permissions->requestAutomation(QString::fromLatin1(bundleIdentifier)))
        throw ScriptError(ScriptErrorNumber::notPermitted,
                          "Not authorized to send Apple events to System Events.");
    granted_ = true;
}

std::shared_ptr<ScriptObject> SystemEvents::processObject(const RunningApplicationRef& app) {
    auto process = std::make_shared<ScriptObject>();
    process->kind = ScriptObject::Kind::process;
    process->pid = app->processIdentifier();
    process->name = app->localizedName().value_or(QString());
    return process;
}

std::vector<std::shared_ptr<ScriptObject>> SystemEvents::processes() {
    ensureAccess();
    std::vector<std::shared_ptr<ScriptObject>> result;
    for (const auto& app : workspace()->runningApplications()) result.push_back(processObject(app));
    return result;
}

// A frontmost specifier ignores pid and name. Otherwise a pid, when present, is the only thing
// compared; a name is matched case-insensitively against each running application's localized
// name, and the first match in the workspace's order wins.
RunningApplicationRef SystemEvents::resolveProcess(const ScriptObject& process) {
    ensureAccess();
    if (process.frontmost) {
        if (auto app = workspace()->frontmostApplication()) return app;
        cantGet("process (frontmost application)");
    }
    for (const auto& app : workspace()->runningApplications()) {
        if (process.pid) {
            if (app->processIdentifier() == *process.pid) return app;
        } else if (app->localizedName().value_or(QString()).compare(process.name,
                                                                    Qt::CaseInsensitive) == 0) {
            return app;
        }
    }
    // The message names the pid when one was given, else the quoted name, e.g. Can't get process
    // "Foo".
    cantGet(process.pid ? "process id " + QString::number(*process.pid)
                        : "process " + quoted(process.name));
}

// The property name is lowercased, so "Unix ID" and "unix id" read the same; the process is
// resolved first, so an unknown process fails before an unknown property does.
ScriptValue SystemEvents::processProperty(const ScriptObject& process, const QString& property) {
    const auto app = resolveProcess(process);
    const QString name = property.toLower();
    if (name == "name") return ScriptValue(app->localizedName().value_or(QString()));
    if (name == "frontmost") {
        const auto front = workspace()->frontmostApplication();
        return ScriptValue(front && front->processIdentifier() == app->processIdentifier());
    }
    if (name == "bundle identifier") {
        // An application without a bundle identifier gives missing value rather than empty text.
        if (const auto identifier = app->bundleIdentifier()) return ScriptValue(*identifier);
        return ScriptValue::missing();
    }
    if (name == "unix id") return ScriptValue(std::int64_t(app->processIdentifier()));
    cantGet(property + " of process " + quoted(app->localizedName().value_or(QString())));
}

void SystemEvents::setProcessFrontmost(const ScriptObject& process) {
    resolveProcess(process)->activate();
}

// Automation is checked before accessibility trust, so a script lacking both gets the -1743 error
// first.
void SystemEvents::ensureKeystrokesAllowed() {
    ensureAccess();
    if (axIsProcessTrusted()) return;
    // The message names this application by its CFBundleName, read from the main bundle.
    const QString name = Bundle::main().stringForInfoKey("CFBundleName").value_or(QString());
    throw ScriptError(ScriptErrorNumber::notAllowedToSendKeystrokes,
                      systemEventsError(name + " is not allowed to send keystrokes."));
}

void SystemEvents::post(std::uint16_t keyCode, bool down, EventFlags flags, const QString& text) {
    KeyboardEvent event = createKeyboardEvent(keyCode, down);
    setEventFlags(event, flags);
    event.text = text;
    // With no event poster the event is built but not sent, and no error follows.
    if (const auto poster = eventPoster()) poster->post(event);
}

void SystemEvents::keystroke(const QString& text, EventFlags flags) {
    ensureKeystrokesAllowed();
    const TextCharacters characters(text);
    // Characters are grapheme clusters, so a letter built from several code points is posted as
    // one step.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString character = characters.at(i);
        // The stop request is checked before each character, so a cancel lands between characters
        // and never between a key's down and up events.
        if (stop_.stop_requested())
            throw ScriptError(ScriptErrorNumber::userCanceled, "User canceled.");
        // Only a character of a single UTF-16 unit can map to a key; a surrogate pair or a
        // multi-code-point cluster always takes the text path.
        const auto key = character.size() == 1 ? keyForCharacter(character[0]) : std::nullopt;
        if (key) {
            // The held modifiers, the requested ones and shift, when the layout's key needs it,
            // are combined for both the down and the up event.
            const EventFlags all = held_ | flags | (key->shift ? EventFlag::shift : 0);
            post(key->keyCode, true, all);
            post(key->keyCode, false, all);
        } else {
            // No key of the layout types it: the event carries the text itself.
            post(0, true, held_ | flags, character);
            post(0, false, held_ | flags, character);
        }
    }
}

// The range is checked before any permission, so an out-of-range code fails with a type error even
// without access; 65535 is the largest code accepted.
void SystemEvents::keyCode(int code, EventFlags flags) {
    if (code < 0 || code > 0xffff)
        throw ScriptError(ScriptErrorNumber::cantMakeType,
                          "Can't make " + QString::number(code) + " into type key code.");
    ensureKeystrokesAllowed();
    post(std::uint16_t(code), true, held_ | flags);
    post(std::uint16_t(code), false, held_ | flags);
}

void SystemEvents::keyDown(const QStringList& modifiers) {
    ensureKeystrokesAllowed();
    for (const QString& name : modifiers) {
        const ModifierKey& key = modifierKey(name);
        // The flag is set before posting, so the key's own down event already carries it; if a
        // later name throws, the earlier names of the list stay held.
        held_ |= key.flag;
        post(key.keyCode, true, held_);
    }
}

void SystemEvents::keyUp(const QStringList& modifiers) {
    ensureKeystrokesAllowed();
    for (const QString& name : modifiers) {
        const ModifierKey& key = modifierKey(name);
        // Cleared before posting, so the up event no longer carries the released flag.
        held_ &= ~key.flag;
        post(key.keyCode, false, held_);
    }
}

void SystemEvents::delay(double seconds) {
    // Seconds are clamped to 0 through 1e6; negative values and NaN both come out as 0 through the
    // two comparisons.
    const auto duration = std::chrono::duration_cast<Clock::Duration>(
        std::chrono::duration<double>(std::max(0.0, std::min(seconds, 1.0e6))));
    // A stop already requested cancels without sleeping, and sleepFor returning false is reported
    // as the same cancel.
    if (stop_.stop_requested() || !clock()->sleepFor(duration, stop_))
        throw ScriptError(ScriptErrorNumber::userCanceled, "User canceled.");
}

void SystemEvents::activateApplication(const QString& name) {
    // Activating System Events only checks the Automation permission; nothing is brought to the
    // front.
    if (name.compare(QLatin1String(applicationName), Qt::CaseInsensitive) == 0) {
        ensureAccess();
        return;
    }
    const auto ws = workspace();
    for (const auto& app : ws->runningApplications()) {
        if (app->localizedName().value_or(QString()).compare(name, Qt::CaseInsensitive) == 0) {
            app->activate();
            return;
        }
    }
    // Not running: open it from the applications folders, as the name finds it there.
    const QString root = ws->applicationsRoot();
    // For the name Foo this tries root + "/Applications/Foo.app", then root +
    // "/System/Applications/Foo.app"; the first that is a folder is opened and activated.
    for (const char* folder : {"/Applications/", "/System/Applications/"}) {
        const QString path = root + QString::fromLatin1(folder) + name + ".app";
        // A name containing a slash is never looked up here and ends in the not-found error below.
        if (!name.contains('/') && QFileInfo(path).isDir()) {
            const auto opened = ws->openApplication(path);
            if (!opened)
                throw ScriptError(
                    ScriptErrorNumber::launchFailed,
                    "Can't launch application " + quoted(name) + ": " + opened.error());
            (*opened)->activate();
            return;
        }
    }
    throw ScriptError(ScriptErrorNumber::noSuchObject,
                      "Can't get application " + quoted(name) + ".");
}

// Compares only the frontmost application's localized name, case-insensitively, and asks for no
// permission.
bool SystemEvents::isApplicationFrontmost(const QString& name) {
    const auto front = workspace()->frontmostApplication();
    return front &&
           front->localizedName().value_or(QString()).compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace Platform
