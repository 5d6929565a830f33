#pragma once

#include <QPointer>
#include <functional>

#include "Platform/Update/UI/UpdateDialog.h"
#include "Platform/Update/UpdateUserDriver.h"

namespace Platform {

// The updater's user interface in a windowed program: one update dialog, reused; its download
// button opens the page through the URL opener. A program installs it with
// setStandardUpdateUserDriver(std::make_shared<UpdateDialogDriver>()).
class UpdateDialogDriver : public UpdateUserDriver {
public:
    // Name and version default to the main bundle's.
    explicit UpdateDialogDriver(QString appName = {}, QString currentVersion = {});
    ~UpdateDialogDriver() override;

    void showUpdateFound(const AppcastItem& item, bool userInitiated) override;
    void showUpdateNotFound() override;
    void showUpdaterError(const QString& message) override;

    // The dialog once shown, else nothing.
    UpdateDialog* dialog() const { return dialog_; }

private:
    // Fills the dialog (made on first use) and brings it to the front.
    void present(const std::function<void(UpdateDialog&)>& fill);

    QString appName_;
    QString currentVersion_;
    QPointer<UpdateDialog> dialog_;
};

}  // namespace Platform
