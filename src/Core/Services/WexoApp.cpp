/*
 * Reads the running program's build information from the main bundle, each value once into a
 * function-local static, so every later call returns the same reference. version() and identity()
 * are built from the other values, and identity() keeps the process id of the process that first
 * asked.
 */
#include "Core/Services/WexoApp.h"

#include <unistd.h>
#include <QCoreApplication>

#include "Platform/Bundle/Bundle.h"

namespace Wexo::App {

namespace {
// The build always packages these keys as text; an empty value marks a broken build.
QString infoText(const char* key) {
    return Platform::Bundle::main().stringForInfoKey(QString::fromLatin1(key)).value_or(QString());
}
}  // namespace

const QString& bundleIdentifier() {
    // A bundle without a text identifier gives the empty string here, and identity() then begins
    // with " / ".
    static const QString value = Platform::Bundle::main().bundleIdentifier().value_or(QString());
    return value;
}

const QString& name() {
    static const QString value = infoText("CFBundleName");
    return value;
}

const QString& shortVersion() {
    static const QString value = infoText("CFBundleShortVersionString");
    return value;
}

const QString& build() {
    static const QString value = infoText("CFBundleVersion");
    return value;
}

const QString& version() {
    static const QString value = shortVersion() + " (" + build() + ")";
    return value;
}

const QString& identity() {
    static const QString value =
        bundleIdentifier() + " / " + version() + " / PID: " + QString::number(::getpid());
    return value;
}

}  // namespace Wexo::App
