#pragma once

#include <QString>
#include <QWidget>

#include "App/DefaultsProperty.h"

class QLabel;
class QPushButton;
class QStackedLayout;

// "You've called the actions once." for 1, else "You've called the actions N times.".
QString usageCountText(qint64 count);

// Where to find the actions in Shortcuts, a button that opens it, and the usage line, which
// follows actionsCallCount as action runs (in any process) count.
class ShortcutsLinkPartial : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsLinkPartial(QWidget* parent = nullptr);

    QPushButton* openShortcutsButton() const { return openShortcuts_; }
    QLabel* usageLabel() const { return usage_; }

private:
    Wexo::DefaultsProperty<qint64> actionsCallCount_;
    Wexo::DefaultsProperty<bool> isAssistiveAccessGranted_;
    QPushButton* openShortcuts_;
    QLabel* usage_;
};

// The Home tab: until the permission test has succeeded, a call to set the application up;
// afterwards the Shortcuts link, the usage line and "Re-run Setup". Follows the stored flag.
class HomeTabView : public QWidget {
    Q_OBJECT
public:
    explicit HomeTabView(QWidget* parent = nullptr);

    bool showsGrantedContent() const;
    QWidget* notGrantedContent() const { return notGranted_; }
    QWidget* grantedContent() const { return granted_; }
    QPushButton* setUpButton() const { return setUp_; }
    QPushButton* rerunSetupButton() const { return rerunSetup_; }
    ShortcutsLinkPartial* shortcutsLink() const { return shortcutsLink_; }

private:
    Wexo::DefaultsProperty<bool> isAssistiveAccessGranted_;
    QStackedLayout* stack_;
    QWidget* notGranted_;
    QWidget* granted_;
    QPushButton* setUp_;
    QPushButton* rerunSetup_;
    ShortcutsLinkPartial* shortcutsLink_;
};
