#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "Platform/Update/StandardUpdaterController.h"
#include "Platform/Update/UpdaterDelegate.h"

class AppState;

// The update checker's delegate: names the feed, runs checks the user asks for and records in
// AppState whether the latest check found an update. One shared instance lives for the whole
// process (it is never destroyed, not even after the application object).
class AppUpdateManager : public QObject,
                         public Platform::UpdaterDelegate,
                         public Platform::UpdaterUserInterfaceDelegate {
    Q_OBJECT
public:
    static AppUpdateManager& shared();

    // The shared instance uses the build's feed, the running build and AppState::shared();
    // tests pass their own feed, host and state.
    explicit AppUpdateManager(std::optional<QString> feedURL = std::nullopt,
                              std::optional<Platform::UpdaterHost> host = std::nullopt,
                              AppState* appState = nullptr, QObject* parent = nullptr);
    ~AppUpdateManager() override;

    // Made on first use, with the updater not yet started.
    Platform::StandardUpdaterController& updaterController();
    bool hasUpdaterController() const { return updaterController_ != nullptr; }

    // A check the user asked for (the sender is where the request came from, or nothing).
    void checkForUpdates(QObject* sender);

    // Logs the message at debug level and records whether an update is available.
    void setAppUpdateAvailable(const QString& message, bool available);

    // The updater's questions and outcomes.
    std::optional<QString> feedURLString() override;
    void didFindValidUpdate(const Platform::AppcastItem& item) override;
    void didNotFindUpdate() override;
    void didFinishLoadingAppcast(const Platform::Appcast& appcast) override;

private:
    AppState& appState();

    QString feedURL_;
    std::optional<Platform::UpdaterHost> host_;
    AppState* appState_;
    std::unique_ptr<Platform::StandardUpdaterController> updaterController_;
};
