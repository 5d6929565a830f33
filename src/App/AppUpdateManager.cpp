/*
 * Links the updater to the application state. The manager builds its updater controller on first
 * use and turns the found and not-found callbacks into AppState's update-available flag. Its feed
 * URL and optional host are fixed at construction.
 */
#include "App/AppUpdateManager.h"

#include "App/AppState.h"
#include "App/BuildSettings.h"
#include "Core/Services/MakeLogger.h"

AppUpdateManager& AppUpdateManager::shared() {
    // Never destroyed: the updater must not be torn down after the application object is gone.
    static AppUpdateManager* instance = new AppUpdateManager;
    return *instance;
}

AppUpdateManager::AppUpdateManager(std::optional<QString> feedURL,
                                   std::optional<Platform::UpdaterHost> host, AppState* appState,
                                   QObject* parent)
    : QObject(parent),
      feedURL_(feedURL.value_or(BuildSettings::updateFeedURL)),
      host_(std::move(host)),
      appState_(appState) {}

AppUpdateManager::~AppUpdateManager() = default;

AppState& AppUpdateManager::appState() {
    // Bound on first use rather than in the constructor, so a manager made without a state
    // attaches to AppState::shared only when a callback needs it.
    if (!appState_) appState_ = &AppState::shared();
    return *appState_;
}

Platform::StandardUpdaterController& AppUpdateManager::updaterController() {
    if (!updaterController_) {
        // Created on first use, not at construction; the host form is used only when a host was
        // supplied.
        updaterController_ =
            host_ ? std::make_unique<Platform::StandardUpdaterController>(false, this, this, *host_)
                  : std::make_unique<Platform::StandardUpdaterController>(false, this, this);
    }
    return *updaterController_;
}

void AppUpdateManager::checkForUpdates(QObject* sender) {
    makeLogger<AppUpdateManager>().info("Checking Appcast on demand");
    updaterController().checkForUpdates(sender);
}

void AppUpdateManager::setAppUpdateAvailable(const QString& message, bool available) {
    makeLogger<AppUpdateManager>().debug("%s", message);
    appState().setAppUpdateAvailable(available);
}

std::optional<QString> AppUpdateManager::feedURLString() {
    return feedURL_;
}

void AppUpdateManager::didFindValidUpdate(const Platform::AppcastItem&) {
    setAppUpdateAvailable(QStringLiteral("didFindValidUpdate"), true);
}

void AppUpdateManager::didNotFindUpdate() {
    setAppUpdateAvailable(QStringLiteral("No new version available"), false);
}

void AppUpdateManager::didFinishLoadingAppcast(const Platform::Appcast&) {
    makeLogger<AppUpdateManager>().debug("didFinishLoading");
}
