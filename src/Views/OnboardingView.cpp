/*
 * Builds the onboarding window's content: one flow over the shared step list, handed by reference
 * to the steps area and to the navigation bar, which both follow it.
 */
#include "Views/OnboardingView.h"

#include <QVBoxLayout>

#include "Platform/Widgets/FocusRing.h"
#include "Views/OnboardingFlow.h"
#include "Views/OnboardingNavPartial.h"
#include "Views/OnboardingSteps.h"
#include "Views/OnboardingStepsPartial.h"
#include "Views/WexoWindows.h"

// The flow is parented to this view, so it is deleted with it; both partials below keep only a
// reference to it.
OnboardingView::OnboardingView(QWidget* parent)
    : QWidget(parent), flow_(new OnboardingFlow(onboardingSteps(), this)) {
    setObjectName("onboardingView");
    setFixedSize(int(Wexo::Windows::onboardingWindowWidth),
                 int(Wexo::Windows::onboardingWindowHeight));
    steps_ = new OnboardingStepsPartial(*flow_);
    nav_ = new OnboardingNavPartial(*flow_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The steps take all the height the navigation bar leaves.
    layout->addWidget(steps_, 1);
    layout->addWidget(nav_);
    Platform::FocusRing::install(this);
}
