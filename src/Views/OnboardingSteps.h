#pragma once

#include <QList>

#include "Views/OnboardingFlow.h"

// The onboarding's three steps, made once and shared by every flow: the Accessibility step,
// the Automation permission test (which blocks Next until it succeeds) and the closing step.
const QList<OnboardingStep>& onboardingSteps();
