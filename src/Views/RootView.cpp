/*
 * Builds the main window's content from top to bottom: the name, the beta feedback button, and a
 * fixed-size tab widget whose selection is kept in step with AppState in both directions. A stored
 * permission flag renames the first tab, and the What's New presenter is created only after the
 * view first appears.
 */
#include "Views/RootView.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "App/FeedbackMail.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Widgets/FocusRing.h"
#include "Views/AboutTabView.h"
#include "Views/DocsTabView.h"
#include "Views/HomeTabView.h"
#include "Views/OnAppearOnce.h"
#include "Views/SettingsTabView.h"
#include "Views/ViewStyle.h"
#include "Views/WhatsNewSheetView.h"
#include "Wexo-Helpers.h"

BetaBuildFeedbackPartial::BetaBuildFeedbackPartial(QWidget* parent)
    : QWidget(parent), button_(new QPushButton(tr("Send Beta Feedback"))) {
    setObjectName("betaFeedback");
    button_->setObjectName("sendBetaFeedback");
    // The beta yellow, given as red, green and blue fractions at full opacity.
    ViewStyle::makeProminent(button_, QColor::fromRgbF(1.0f, 0.81f, 0.25f, 1.0f));
    connect(button_, &QPushButton::clicked, this, [] { openFeedbackMail(); });
    auto* layout = new QVBoxLayout(this);
    // Only a bottom margin of 14, which sets the button apart from the tabs below it.
    layout->setContentsMargins(0, 0, 0, 14);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
}

RootView::RootView(AppState& appState, QWidget* parent)
    : QWidget(parent),
      appState_(appState),
      isAssistiveAccessGranted_(Wexo::Keys::isAssistiveAccessGranted) {
    setObjectName("rootView");
    // The window has a title bar of its own here, so the name sits at the top of the content
    // rather than in the title bar's area.
    title_ = new QLabel(Wexo::App::name());
    title_->setObjectName("appName");
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(ViewStyle::scaledFont(font(), 1.0, QFont::Bold));
    title_->setAlignment(Qt::AlignCenter);
    betaFeedback_ = new BetaBuildFeedbackPartial;

    tabs_ = new QTabWidget;
    tabs_->setObjectName("tabs");
    tabs_->setDocumentMode(false);
    home_ = new HomeTabView;
    settings_ = new SettingsTabView;
    docs_ = new DocsTabView(actionsLibraryLinks());
    about_ = new AboutTabView(appState_);
    // In RootViewTab's order, so a tab's index is its tag.
    tabs_->addTab(home_, QString());
    tabs_->addTab(settings_, tr("Settings"));
    tabs_->addTab(docs_, tr("Docs"));
    tabs_->addTab(about_, tr("About"));
    // Fixed at 450 by 420 + 40 = 460, so the tab widget does not resize with its pages.
    tabs_->setFixedSize(int(mainWindowWidth), int(mainWindowHeight + 40));

    // The stored tab is selected before the two connections exist, so this start-up selection is
    // not written back to the state.
    tabs_->setCurrentIndex(int(appState_.selectedView()));
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { appState_.setSelectedView(RootViewTab(index)); });
    // With the connection above, this forms a round trip; it ends because QTabWidget emits
    // currentChanged only when the index actually changes.
    connect(&appState_, &AppState::selectedViewChanged, this,
            [this](RootViewTab tab) { tabs_->setCurrentIndex(int(tab)); });
    isAssistiveAccessGranted_.bind(this, [this](bool granted) {
        // The home tab's index equals its enum value, because the tabs were added in that order.
        tabs_->setTabText(int(RootViewTab::home), granted ? tr("Home") : tr("Setup"));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addSpacing(4);
    layout->addWidget(betaFeedback_);
    // The fixed-size tabs stay centred within a wider view.
    layout->addWidget(tabs_, 0, Qt::AlignHCenter);

    Platform::FocusRing::install(this);

    // The sheet opens over the window once it is on screen, not before.
    OnAppearOnce::install(this,
                          [this] { whatsNew_ = new WhatsNewSheetPresenter(appState_, this); });
}
