/*
 * Loads a bundle's Info.plist through the property-list parser into a QVariantMap and answers
 * lookups from it. main() reads the copy compiled into the Qt resources once, and atPath() reads
 * one under a bundle folder on disk. Resource paths are joined onto the resource root and checked
 * for existence.
 */
#include "Platform/Bundle/Bundle.h"

#include <QFile>
#include <QFileInfo>

#include "Platform/Bundle/PropertyList.h"

namespace Platform {

namespace {

std::optional<QVariantMap> readInfoDictionary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto parsed = parsePropertyList(file.readAll());
    // A root that is not a dictionary, such as an array, counts as unreadable, just like a file
    // that fails to open or parse.
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return parsed->toMap();
}

}  // namespace

// A missing or unreadable Info.plist leaves main() with an empty dictionary rather than failing,
// so every info lookup then gives nothing.
const Bundle& Bundle::main() {
    // Packaged resources live under ":/Resources" in the Qt resource system.
    static const Bundle instance(readInfoDictionary(":/Bundle/Info.plist").value_or(QVariantMap{}),
                                 ":/Resources");
    return instance;
}

std::optional<Bundle> Bundle::atPath(const QString& bundlePath) {
    auto info = readInfoDictionary(bundlePath + "/Contents/Info.plist");
    if (!info) return std::nullopt;
    return Bundle(std::move(*info), bundlePath + "/Contents/Resources");
}

Bundle::Bundle(QVariantMap infoDictionary, QString resourceRoot)
    : info_(std::move(infoDictionary)), resourceRoot_(std::move(resourceRoot)) {}

std::optional<QString> Bundle::stringForInfoKey(const QString& key) const {
    const auto it = info_.constFind(key);
    if (it == info_.constEnd() || it->typeId() != QMetaType::QString) return std::nullopt;
    return it->toString();
}

std::optional<QString> Bundle::pathForResource(const QString& name,
                                               const QString& extension) const {
    if (resourceRoot_.isEmpty()) return std::nullopt;
    // For example, "icon" and "png" give "<root>/icon.png", and an empty extension adds no dot.
    const QString path =
        resourceRoot_ + "/" + name + (extension.isEmpty() ? QString() : "." + extension);
    if (!QFileInfo::exists(path)) return std::nullopt;
    return path;
}

}  // namespace Platform
