/*
 * Shows the closing onboarding text as a single Markdown view filling the widget. The
 * application's name is inserted in bold at the point where the user clicks it in Shortcuts.
 */
#include "Views/OnboardingFinishedPartial.h"

#include <QVBoxLayout>

#include "Core/Services/WexoApp.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Views/AppMarkdownTheme.h"

OnboardingFinishedPartial::OnboardingFinishedPartial(OnboardingFlow& flow, QWidget* parent)
    : QWidget(parent), flow_(flow) {
    setObjectName("finishedStep");
    auto* text = appMarkdownView(
        "## Well Done, You're Good To Go! 🎉\n\nThe Shortcuts actions are now set up! I hope "
        "you'll find them useful.\n\nThis application has already added its actions to the "
        "Shortcuts app. To create a new shortcut, click the \"Apps\" tab in the right sidebar, "
        "then click **" +
        Wexo::App::name() +
        "**.\n\nIf you have any questions or suggestions, please let me know! You'll find my "
        "contact information in the main window of this app.\n\nTake care,\nOskel 🖖🏼");
    // No margins, as in the Accessibility step, so the text lines up with the other steps'
    // content.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
}
