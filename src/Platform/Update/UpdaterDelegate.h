#pragma once

#include <QSet>
#include <QString>
#include <optional>

#include "Platform/Update/Appcast.h"

namespace Platform {

// Answers the updater's questions and hears the outcome of each check, on the updater's thread.
// Every callback has a default, so a delegate answers only what it cares about.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    // The feed's address; nothing means there is no feed and every check fails.
    virtual std::optional<QString> feedURLString() { return std::nullopt; }
    // Channels besides the default one whose items may be offered.
    virtual QSet<QString> allowedChannels() { return {}; }

    // The feed was fetched and read (before an update is chosen from it).
    virtual void didFinishLoadingAppcast(const Appcast&) {}
    virtual void didFindValidUpdate(const AppcastItem&) {}
    virtual void didNotFindUpdate() {}
};

// Hears about the updater's own user interface.
class UpdaterUserInterfaceDelegate {
public:
    virtual ~UpdaterUserInterfaceDelegate() = default;

    // The updater is about to show an update to the user.
    virtual void willShowUpdate(const AppcastItem&, bool /*userInitiated*/) {}
};

}  // namespace Platform
