#pragma once

#include <QMainWindow>

class AppState;
class QAction;
class QMenu;
class RootView;

// The main window (identifier "main", titled with the application's name, sized to its
// content) with RootView and the menu commands: the application menu (About, "Check for
// Updates …", Quit; no settings item), File (no new-window item), Window ("Show main window")
// and Help (System Settings panes, the product's pages, the changelog, feedback). What the
// update commands do is wired by the program through the two signals.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState& appState, QWidget* parent = nullptr);

    RootView* rootView() const { return root_; }
    QMenu* applicationMenu() const { return applicationMenu_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* windowMenu() const { return windowMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }

    // The platform's application-information panel.
    void showAboutPanel();

signals:
    // The content appeared for the first time: the update checker starts now.
    void contentFirstAppeared();
    // "Check for Updates …" was chosen.
    void checkForUpdatesRequested();

private:
    void buildMenus();

    RootView* root_;
    QMenu* applicationMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
};

// "Show main window": the main window made key and brought to the front; nothing when there
// is none.
void showMainWindow();
