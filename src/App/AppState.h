#pragma once

#include <QObject>
#include <QString>

// The tabs of the main window, in their order.
enum class RootViewTab { home, settings, docsLinks, about };

// The sheet shown over the main window.
enum class RootViewSheet { none, whatsNew };

// The tag of the release notes shipped with this build.
inline const QString currentWhatsNewTag = QStringLiteral("c3ded835");

// The shell's observable state. One shared instance lives on the main thread; every field
// announces its changes. Nothing of it is stored: each launch starts on Home with no sheet,
// unless the What's New check opens its sheet.
class AppState : public QObject {
    Q_OBJECT
public:
    // The shared instance, made on first use (on the main thread) and kept until the end.
    static AppState& shared();

    // A new state; runs the What's New check before anyone sees it.
    explicit AppState(QObject* parent = nullptr);

    RootViewSheet selectedSheet() const { return selectedSheet_; }
    void setSelectedSheet(RootViewSheet sheet);
    RootViewTab selectedView() const { return selectedView_; }
    void setSelectedView(RootViewTab tab);
    bool isAppUpdateAvailable() const { return isAppUpdateAvailable_; }
    void setAppUpdateAvailable(bool available);

    // A new installation (no stored tag, or only blanks) counts the current notes as read;
    // a stored tag of other notes opens the What's New sheet.
    void checkWhatsNew();

signals:
    void selectedSheetChanged(RootViewSheet sheet);
    void selectedViewChanged(RootViewTab tab);
    void isAppUpdateAvailableChanged(bool available);

private:
    RootViewSheet selectedSheet_ = RootViewSheet::none;
    RootViewTab selectedView_ = RootViewTab::home;
    bool isAppUpdateAvailable_ = false;
};
