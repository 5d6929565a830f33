/*
 * Builds the main window around RootView and fills its menu bar once, in the constructor. Menu
 * items are plain actions wired to lambdas. The first appearance and the update command leave
 * through signals, so the window holds no updater itself. Link items pass the page through
 * referralURL before opening it. showMainWindow acts on whatever Wexo::Windows::mainAppWindow
 * returns, not on a particular MainWindow.
 */
#include "Views/MainWindow.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>

#include "App/BuildSettings.h"
#include "App/FeedbackMail.h"
#include "App/OpenURL.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/OnAppearOnce.h"
#include "Views/RootView.h"
#include "Views/ScaledImage.h"
#include "Views/WexoWindows.h"

namespace {

// A menu item's title shown as written: "&" is no mnemonic marker here.
QString itemTitle(QString title) {
    // Doubling each ampersand keeps it literal, so "Privacy & Security" shows its "&" instead of
    // underlining the next letter.
    return title.replace('&', "&&");
}

QAction* addItem(QMenu* menu, const QString& title, std::function<void()> action) {
    QAction* item = menu->addAction(itemTitle(title));
    // The menu is the connection's context, so the action stops being called once the menu is
    // destroyed.
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return item;
}

// A menu item that opens one of the maker's pages with the referral tag, as a link would.
QAction* addLinkItem(QMenu* menu, const QString& title, const QString& url) {
    return addItem(menu, title, [url] {
        // referralURL yields an optional; an empty result opens nothing.
        if (const auto destination = referralURL(url, BuildSettings::referralTag))
            Platform::urlOpener()->openUrl(*destination);
    });
}

}  // namespace

void showMainWindow() {
    QWidget* window = Wexo::Windows::mainAppWindow();
    if (!window) return;
    window->show();
    // Calling raise and activateWindow after show brings a hidden or background window to the
    // front with keyboard focus.
    window->raise();
    window->activateWindow();
}

MainWindow::MainWindow(AppState& appState, QWidget* parent)
    : QMainWindow(parent), root_(new RootView(appState)) {
    setObjectName("main");
    setWindowTitle(Wexo::App::name());
    setCentralWidget(root_);
    // Sized to its content.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    buildMenus();
    // Automatic window tabbing does not exist on this platform, so there is nothing to switch
    // off each time the content appears.
    OnAppearOnce::install(root_, [this] { emit contentFirstAppeared(); });
}

void MainWindow::showAboutPanel() {
    // The box is modal: exec blocks until it is dismissed. The name is escaped before it is
    // wrapped in bold markup, so any markup characters in it show literally.
    QMessageBox about(this);
    about.setWindowTitle(tr("About %1").arg(Wexo::App::name()));
    about.setIconPixmap(
        packagedImage("app-icon").scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    about.setText("<b>" + Wexo::App::name().toHtmlEscaped() + "</b>");
    about.setInformativeText(tr("Version %1").arg(Wexo::App::version()));
    about.exec();
}

void MainWindow::buildMenus() {
    const QString& name = Wexo::App::name();

    // The application menu is titled with the name through itemTitle, so an "&" in the name stays
    // visible.
    applicationMenu_ = menuBar()->addMenu(itemTitle(name));
    applicationMenu_->setObjectName("applicationMenu");
    addItem(applicationMenu_, tr("About %1").arg(name), [this] { showAboutPanel(); });
    addItem(applicationMenu_, tr("Check for Updates …"),
            [this] { emit checkForUpdatesRequested(); });
    applicationMenu_->addSeparator();
    QAction* quit =
        addItem(applicationMenu_, tr("Quit %1").arg(name), [] { QApplication::quit(); });
    // QKeySequence::Quit and Close use the platform's standard keys.
    quit->setShortcut(QKeySequence::Quit);

    fileMenu_ = menuBar()->addMenu(tr("File"));
    fileMenu_->setObjectName("fileMenu");
    // This closes whichever window is active, which is not necessarily this one; with no active
    // window nothing happens.
    QAction* close = addItem(fileMenu_, tr("Close Window"), [] {
        if (QWidget* window = QApplication::activeWindow()) window->close();
    });
    close->setShortcut(QKeySequence::Close);

    windowMenu_ = menuBar()->addMenu(tr("Window"));
    windowMenu_->setObjectName("windowMenu");
    addItem(windowMenu_, tr("Show main window"), [] { showMainWindow(); });

    helpMenu_ = menuBar()->addMenu(tr("Help"));
    helpMenu_->setObjectName("helpMenu");
    // Each of these items opens one pane of System Settings through its URL scheme.
    addItem(helpMenu_, tr("Open System Settings → Privacy & Security → Accessibility"), [] {
        openURL("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
                QString());
    });
    addItem(helpMenu_, tr("Open System Settings → Privacy & Security → Automation"), [] {
        openURL("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation",
                QString());
    });
    helpMenu_->addSeparator();
    addLinkItem(helpMenu_, tr("Visit website"), BuildSettings::productPage);
    addLinkItem(helpMenu_, tr("Visit Actions Library"), BuildSettings::actionsLibraryPage);
    addLinkItem(helpMenu_, tr("Visit Workflow Library"), BuildSettings::workflowLibraryPage);
    helpMenu_->addSeparator();
    addLinkItem(helpMenu_, tr("Version history / Changelog"), BuildSettings::versionHistoryPage);
    helpMenu_->addSeparator();
    addItem(helpMenu_, tr("Send feedback or bug reports"), [] { openFeedbackMail(); });
}
