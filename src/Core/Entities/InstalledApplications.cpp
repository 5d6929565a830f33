#include "Core/Entities/InstalledApplications.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "Core/Entities/InteractionTargetOrder.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Terminal/VisibleText.h"

namespace {

// Depth first, each entry before its contents, entries of one folder in name order; an
// unreadable folder contributes nothing.
void collectBundles(const QString& folder, QStringList& bundles) {
    const auto entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().endsWith(".app"))
            bundles.append(entry.filePath());  // a bundle: its insides are not applications
        else
            collectBundles(entry.filePath(), bundles);
    }
}

std::optional<QString> bundleIdentifierAt(const QString& path) {
    const auto bundle = Platform::Bundle::atPath(path);
    if (!bundle || bundle->infoDictionary().isEmpty()) return std::nullopt;
    return bundle->bundleIdentifier();
}

}  // namespace

std::vector<InteractionTarget> scanInstalledApplications(const QString& root) {
    QStringList bundles;
    for (const char* folder : {"Applications", "System/Applications"})
        collectBundles(QDir(root).filePath(folder), bundles);

    std::vector<InteractionTarget> targets;
    for (const QString& path : bundles) {
        const QFileInfo info(path);
        const auto identifier = bundleIdentifierAt(path);
        if (!identifier) {
            // The folder name comes from the disk and goes to a terminal.
            const QByteArray line = "Failed to get info dictionary for " +
                                    Platform::visibleText(info.fileName()).toUtf8() + "\n";
            std::fputs(line.constData(), stdout);
            std::fflush(stdout);
            continue;
        }
        targets.push_back({*identifier, info.completeBaseName()});
    }
    sortByTargetName(targets, [](const InteractionTarget& target) { return target.name; });
    return targets;
}
