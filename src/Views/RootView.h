#pragma once

#include <QWidget>

#include "App/DefaultsProperty.h"

class AboutTabView;
class AppState;
class DocsTabView;
class HomeTabView;
class QLabel;
class QPushButton;
class QTabWidget;
class SettingsTabView;
class WhatsNewSheetPresenter;

// The "Send Beta Feedback" button, in the beta's yellow.
class BetaBuildFeedbackPartial : public QWidget {
    Q_OBJECT
public:
    explicit BetaBuildFeedbackPartial(QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }

private:
    QPushButton* button_;
};

// The main window's content: the application's name, the beta feedback button and the tabs
// Home ("Setup" until the permission test has succeeded), Settings, Docs and About, with the
// What's New sheet over them. The selected tab and the sheet follow the state both ways.
class RootView : public QWidget {
    Q_OBJECT
public:
    static constexpr double mainWindowWidth = 450.0;
    static constexpr double mainWindowHeight = 420.0;

    explicit RootView(AppState& appState, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    BetaBuildFeedbackPartial* betaFeedback() const { return betaFeedback_; }
    QTabWidget* tabs() const { return tabs_; }
    HomeTabView* homeTab() const { return home_; }
    SettingsTabView* settingsTab() const { return settings_; }
    DocsTabView* docsTab() const { return docs_; }
    AboutTabView* aboutTab() const { return about_; }
    // Made when the view first appears.
    WhatsNewSheetPresenter* whatsNew() const { return whatsNew_; }

private:
    AppState& appState_;
    Wexo::DefaultsProperty<bool> isAssistiveAccessGranted_;
    QLabel* title_;
    BetaBuildFeedbackPartial* betaFeedback_;
    QTabWidget* tabs_;
    HomeTabView* home_;
    SettingsTabView* settings_;
    DocsTabView* docs_;
    AboutTabView* about_;
    WhatsNewSheetPresenter* whatsNew_ = nullptr;
};
