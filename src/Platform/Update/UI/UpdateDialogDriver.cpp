/*
 * Fills in the name and version from the main bundle's info keys when none are given, and routes
 * each of the three updater outcomes through present, which makes the single dialog on first use,
 * lets a callback fill it and brings it to the front.
 */
#include "Platform/Update/UI/UpdateDialogDriver.h"

#include <QCoreApplication>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Workspace/UrlOpener.h"

namespace Platform {

namespace {
QString info(const char* key) {
    // A missing key gives an empty string.
    return Bundle::main().stringForInfoKey(QString::fromLatin1(key)).value_or(QString());
}
}  // namespace

UpdateDialogDriver::UpdateDialogDriver(QString appName, QString currentVersion)
    : appName_(appName.isEmpty() ? info("CFBundleName") : std::move(appName)),
      currentVersion_(currentVersion.isEmpty() ? info("CFBundleShortVersionString") + " (" +
                                                     info("CFBundleVersion") + ")"
                                               : std::move(currentVersion)) {}

UpdateDialogDriver::~UpdateDialogDriver() {
    // A driver installed for the whole process may outlive the application object; its widget
    // then goes with the process.
    if (QCoreApplication::instance()) delete dialog_;
}

void UpdateDialogDriver::present(const std::function<void(UpdateDialog&)>& fill) {
    if (!dialog_) {
        // Made without a parent, so it is its own window; the driver's destructor deletes it.
        dialog_ = new UpdateDialog(appName_, currentVersion_);
        // The dialog is the connection's context, so the connection ends with it.
        QObject::connect(dialog_, &UpdateDialog::downloadRequested, dialog_,
                         [](const QUrl& page) { urlOpener()->openUrl(page); });
    }
    fill(*dialog_);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void UpdateDialogDriver::showUpdateFound(const AppcastItem& item, bool) {
    present([&](UpdateDialog& dialog) { dialog.showUpdate(item); });
}

void UpdateDialogDriver::showUpdateNotFound() {
    present([](UpdateDialog& dialog) { dialog.showUpToDate(); });
}

void UpdateDialogDriver::showUpdaterError(const QString& message) {
    present([&](UpdateDialog& dialog) { dialog.showError(message); });
}

}  // namespace Platform
