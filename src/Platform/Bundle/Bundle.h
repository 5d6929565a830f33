#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace Platform {

// An application bundle: its information dictionary and, for the main bundle, its packaged
// resources. The main bundle's Info.plist and resources are compiled into every program.
class Bundle {
public:
    // The running program's own bundle.
    static const Bundle& main();

    // A bundle folder on disk ("<path>/Contents/Info.plist"); nothing when it has no readable
    // information dictionary.
    static std::optional<Bundle> atPath(const QString& bundlePath);

    explicit Bundle(QVariantMap infoDictionary, QString resourceRoot = {});

    const QVariantMap& infoDictionary() const { return info_; }

    // The value under a key when it is text; nothing when missing or of another type.
    std::optional<QString> stringForInfoKey(const QString& key) const;

    std::optional<QString> bundleIdentifier() const {
        return stringForInfoKey("CFBundleIdentifier");
    }

    // The path of a packaged resource ("name" + "." + "extension"), nothing when not packaged.
    std::optional<QString> pathForResource(const QString& name, const QString& extension) const;

private:
    QVariantMap info_;
    QString resourceRoot_;
};

}  // namespace Platform
