#include "Platform/Simulated/BundleFolders.h"

#include <plist/plist.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Files/WriteFile.h"

namespace Platform::Simulated {

namespace {

using PlistOwner = std::unique_ptr<void, decltype(&plist_free)>;

// The outermost folder of the path that does not exist yet; empty when the path exists.
QString firstMissing(const QString& path) {
    QString missing;
    for (QFileInfo at(path); !at.exists(); at = QFileInfo(at.absolutePath()))
        missing = at.absoluteFilePath();
    return missing;
}

// Folders made for one desktop, removed again unless the whole desktop could be made.
class MadeFolders {
public:
    ~MadeFolders() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) QDir(*it).removeRecursively();
    }
    bool makePath(const QString& path) {
        if (const QString missing = firstMissing(path); !missing.isEmpty()) made_ << missing;
        return QDir().mkpath(path);
    }
    void keep() { made_.clear(); }

private:
    QStringList made_;
};

// A missing bundle is made, and one made by an earlier load whose Info.plist went missing or
// was cut short (a full disk) is written again; one that reads as a property list is left as
// its owner made it.
bool needsInfoPlist(const QString& bundle) {
    return !Bundle::atPath(bundle);
}

}  // namespace

QByteArray infoPlistFor(const App& app) {
    PlistOwner dict(plist_new_dict(), &plist_free);
    const auto put = [&](const char* key, const QString& text) {
        plist_dict_set_item(dict.get(), key, plist_new_string(text.toUtf8().constData()));
    };
    if (app.bundleIdentifier) put("CFBundleIdentifier", *app.bundleIdentifier);
    if (app.name) put("CFBundleName", *app.name);
    put("CFBundlePackageType", "APPL");
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    const QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return text;
}

std::expected<void, QString> createBundleFolders(const DesktopState& state) {
    MadeFolders made;
    if (!made.makePath(state.applicationsRoot))
        return std::unexpected("cannot create the applications root " + state.applicationsRoot);
    for (int i = 0; i < int(state.apps.size()); ++i) {
        const QString bundle = state.bundleUrl(i);
        if (bundle.isEmpty() || !needsInfoPlist(bundle)) continue;
        if (!made.makePath(bundle + "/Contents") ||
            !replaceFileWhole(bundle + "/Contents/Info.plist", infoPlistFor(state.apps[i])))
            return std::unexpected("cannot create the application bundle " + bundle);
    }
    made.keep();
    return {};
}

}  // namespace Platform::Simulated
