/*
 * Gives each script-runner error its log name and its user-facing message. Case names come from
 * arrays indexed by the case's value, and messages come from a switch over the cases. Each message
 * passes its English text through the translation table, and the application's name is put in
 * wherever the text holds %1. StringError has a single case, so its name and message are fixed.
 */
#include "Core/Scripting/QuillrunErrors.h"

#include <QCoreApplication>
#include <array>

#include "Core/Services/WexoApp.h"

namespace {

// Messages are looked up in the default localization table with the shown text as the key;
// without a translation the shown text itself is the message.
QString localized(const char* text, const char* comment) {
    // The context is always "Localizable", and the comment goes in as Qt's disambiguation, so it
    // is part of the lookup key as well.
    return QCoreApplication::translate("Localizable", text, comment);
}

// QString::arg replaces every %1 in the translated text, so a message that names the application
// twice, such as the "Set up %1" ones, gets the name in both places.
QString localizedWithName(const char* format, const char* comment) {
    return localized(format, comment).arg(Wexo::App::name());
}

// Indexed by QuillrunError::Case, so the entries must keep the enum's order and count (nine); a
// new case needs its name here at the same position.
constexpr std::array<const char*, 9> quillrunCaseNames{"elementNotFound",
                                                       "emptyScriptResult",
                                                       "jsonEncodingFailed",
                                                       "malformedScript",
                                                       "malformedScriptResult",
                                                       "missingScript",
                                                       "unableToCreateTempFolder",
                                                       "unableToLocateApplicationScriptsFolder",
                                                       "unableToWrite"};

// Indexed by the raw value 0 to 5, in the same order as AppleScriptRuntimeError::Case.
constexpr std::array<const char*, 6> runtimeCaseNames{"automationPermissionDenied",
                                                      "missingReturnValue",
                                                      "noOpenWindows",
                                                      "tabNotFound",
                                                      "unknownError",
                                                      "windowNotFound"};

}  // namespace

QString QuillrunError::caseName() const {
    // For unableToWrite (index 8) this gives "QuillrunError.unableToWrite".
    return QStringLiteral("QuillrunError.") + QString::fromLatin1(quillrunCaseNames[case_]);
}

QString QuillrunError::localizedDescription() const {
    switch (case_) {
        case elementNotFound:
            return localized("The requested UI element couldn't be found", "UI element not found");
        case emptyScriptResult:
            return localized("Empty result", "AppleScript result blank");
        case jsonEncodingFailed:
            return localized("Value couldn't be JSON encoded", "JSON encoding failed");
        case malformedScript:
            return localized("Malformed script", "Malformed AppleScript");
        case malformedScriptResult:
            return localized("Malformed result", "Malformed or missing AppleScript result");
        case missingScript:
            return localized("Missing job", "Missing AppleScript during initialization");
        case unableToCreateTempFolder:
            return localizedWithName(
                "%1 wasn't able to write a temporary folder. There might be a permissions "
                "problem. Please open the app and press the \"Set up %1\" button to set it up "
                "again.",
                "Couldn't create temp folder");
        case unableToLocateApplicationScriptsFolder:
            return localized(
                "Unable to locate application scripts folder, this should never happen. Please "
                "contact the developer!",
                "Scripts folder not found");
        case unableToWrite:
            return localizedWithName(
                "%1 wasn't able to write a temporary file. There might be a permissions problem. "
                "Please open the app and press the \"Set up %1\" button to set it up again.",
                "Unable to write to script folder");
    }
    // Reached only when case_ holds a value outside the enumerators; the message is then empty.
    return {};
}

std::optional<AppleScriptRuntimeError> AppleScriptRuntimeError::fromRawValue(int rawValue) {
    // windowNotFound is the highest case and the values run 0 to 5 without gaps, so this accepts
    // exactly that range: 3 gives tabNotFound, while -1 or 6 give nothing.
    if (rawValue < 0 || rawValue > int(windowNotFound)) return std::nullopt;
    return AppleScriptRuntimeError(Case(rawValue));
}

QString AppleScriptRuntimeError::caseName() const {
    return QStringLiteral("AppleScriptRuntimeError.") +
           QString::fromLatin1(runtimeCaseNames[std::size_t(case_)]);
}

QString AppleScriptRuntimeError::localizedDescription() const {
    // Only automationPermissionDenied puts the application's name into its message.
    switch (case_) {
        case automationPermissionDenied:
            return localizedWithName(
                "%1 needs access to control the selected app. That permission was denied. Please "
                "go to System Settings \u2192 Privacy & Security \u2192 Automation, open %1's "
                "list, and manually enable control.",
                "automationPermissionDenied");
        case missingReturnValue:
            return localized(
                "Missing return value, this shouldn't have happened, please contact the "
                "developer!",
                "missingReturnValue");
        case noOpenWindows:
            return localized("The browser doesn't have any open windows", "noOpenWindows");
        case tabNotFound:
            return localized("The requested tab could not be found", "tabNotFound");
        case unknownError:
            return localized(
                "An unknown error occurred, this shouldn't have happened, please contact the "
                "developer!",
                "noOpenWindows");
        case windowNotFound:
            return localized("The requested window could not be found", "windowNotFound");
    }
    // As above, reached only for a value outside the enumerators.
    return {};
}

QString StringError::caseName() const {
    // StringError has one case, so the name does not depend on case_.
    return QStringLiteral("StringError.unableToDecodeJSON");
}

QString StringError::localizedDescription() const {
    return localized("JSON string couldn't be decoded.", "Malformed JSON string");
}
