#include "Platform/Simulated/BundleFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform::Simulated {

namespace {

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

}  // namespace

QByteArray infoPlistFor(const App& app) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    if (app.bundleIdentifier)
        xml += "\t<key>CFBundleIdentifier</key>\n\t<string>" + escaped(*app.bundleIdentifier) +
               "</string>\n";
    if (app.name)
        xml += "\t<key>CFBundleName</key>\n\t<string>" + escaped(*app.name) + "</string>\n";
    xml += "\t<key>CFBundlePackageType</key>\n\t<string>APPL</string>\n</dict>\n</plist>\n";
    return xml;
}

std::expected<void, QString> createBundleFolders(const DesktopState& state) {
    if (!QDir().mkpath(state.applicationsRoot))
        return std::unexpected("cannot create the applications root " + state.applicationsRoot);
    for (int i = 0; i < int(state.apps.size()); ++i) {
        const QString bundle = state.bundleUrl(i);
        if (bundle.isEmpty() || QFileInfo::exists(bundle)) continue;
        QFile plist(bundle + "/Contents/Info.plist");
        if (!QDir().mkpath(bundle + "/Contents") || !plist.open(QIODevice::WriteOnly) ||
            plist.write(infoPlistFor(state.apps[i])) < 0)
            return std::unexpected("cannot create the application bundle " + bundle);
    }
    return {};
}

}  // namespace Platform::Simulated
