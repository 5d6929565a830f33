/*
 * Points the XDG user folders at subfolders of one temporary folder per process. The folder's path
 * goes into TREVALK_TEST_HOME, which child processes inherit, so they reuse it instead of making
 * their own.
 */
#include "UserFolders.h"

#include <QDir>
#include <QTemporaryDir>

namespace TestSupport {

namespace {
QTemporaryDir& home() {
    // As a function-local static, the folder is created on first use and removed when the program
    // exits.
    static QTemporaryDir dir;
    return dir;
}
}  // namespace

void isolateUserFolders() {
    // A child process started by a test shares its parent's folders.
    if (qEnvironmentVariableIsSet("TREVALK_TEST_HOME")) return;
    const QString root = home().path();
    qputenv("TREVALK_TEST_HOME", root.toUtf8());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        // For example, XDG_CONFIG_HOME becomes <root>/xdg_config_home.
        const QString path = root + "/" + QString::fromLatin1(name).toLower();
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    }
    qunsetenv("TREVALK_LOG");
}

QString isolatedHome() {
    return qEnvironmentVariable("TREVALK_TEST_HOME");
}

}  // namespace TestSupport
