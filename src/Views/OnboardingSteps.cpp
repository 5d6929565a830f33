/*
 * Lists the three onboarding steps as widget factories; each step's view is made anew, for the
 * flow passed in, whenever a flow asks for it.
 */
#include "Views/OnboardingSteps.h"

#include "Core/Services/WexoApp.h"
#include "Views/OnboardingAssistiveAccessPartial.h"
#include "Views/OnboardingFinishedPartial.h"
#include "Views/OnboardingPermissionsPartial.h"

const QList<OnboardingStep>& onboardingSteps() {
    // A function-local static, built on the first call only and shared by every later caller, so
    // the factories must keep no per-flow state.
    static const QList<OnboardingStep> steps{
        {[](OnboardingFlow& flow) -> QWidget* {
             return new OnboardingAssistiveAccessPartial(flow, Wexo::App::name() + ".app");
         },
         std::nullopt, QStringLiteral("I've done that, continue"), false},
        {[](OnboardingFlow& flow) -> QWidget* { return new OnboardingPermissionsPartial(flow); },
         std::nullopt, std::nullopt, true},
        {[](OnboardingFlow& flow) -> QWidget* { return new OnboardingFinishedPartial(flow); },
         std::nullopt, std::nullopt, false},
    };
    return steps;
}
