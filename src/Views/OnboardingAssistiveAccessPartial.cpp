/*
 * Builds the Accessibility onboarding step as a column: Markdown text, a wide prominent button,
 * more text and a screenshot. Clicking the button opens the Accessibility settings pane at once. A
 * BackgroundWork job then waits 2 seconds off the UI thread before the application's file is
 * revealed and revealed() is emitted. appName_ appears only in the button title and the drag
 * instructions, while Wexo::App::name() fills the explanation and the screenshot's description.
 */
#include "Views/OnboardingAssistiveAccessPartial.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "App/OpenURL.h"
#include "Core/Services/Pause.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Markdown/InlineMarkdown.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Widgets/BackgroundWork.h"
#include "Platform/Widgets/ButtonStyle.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/AppMarkdownTheme.h"
#include "Views/ScaledImage.h"

namespace {

const QString accessibilityPane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");

// What assistive technology reads for a Markdown text: its words without the markup.
QString plainText(const QString& markdown) {
    // The inline Markdown is rendered to HTML and then stripped of tags, so markers such as ** do
    // not reach the accessible name.
    return QTextDocumentFragment::fromHtml(Platform::inlineMarkdownToHtml(markdown)).toPlainText();
}

// A push button whose title is inline Markdown (bold parts), wrapped when narrow.
QPushButton* markdownButton(const QString& markdown) {
    auto* button = new QPushButton;
    auto* label = new QLabel(Platform::inlineMarkdownToHtml(markdown));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Clicks pass through the label to the button beneath it, so the whole button area stays
    // clickable.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setObjectName("title");
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->addWidget(label);
    // The visible title lives in a child label and the button has no text of its own, so the
    // accessible name supplies what assistive technology reads.
    button->setAccessibleName(plainText(markdown));
    // One line of title with the button's padding; a narrow button grows with its wrapped title.
    button->setMinimumHeight(label->fontMetrics().height() + 22);
    return button;
}

}  // namespace

QString applicationBundlePath() {
    return QCoreApplication::applicationFilePath();
}

OnboardingAssistiveAccessPartial::OnboardingAssistiveAccessPartial(OnboardingFlow& flow,
                                                                   QString appName, QWidget* parent)
    : QWidget(parent),
      flow_(flow),
      appName_(std::move(appName)),
      background_(new Platform::BackgroundWork(this)) {
    setObjectName("assistiveAccessStep");
    const QString& name = Wexo::App::name();

    auto* intro = appMarkdownView(
        "## Allow Assistive Access\n\n" + name +
        " adds Shortcuts actions that interact with app menus on your behalf, and simulate you "
        "typing on the keyboard. You'll need to tell macOS that it's allowed to do that.\n\n"
        "> It's important to understand that this permission allows the app to control your "
        "Mac. Only grant it to apps you trust. **I promise that " +
        name +
        " will only use it as part of your Shortcuts actions, on your behalf, and nothing "
        "else.**\n\nPlease add the app to macOS System Settings section *Privacy & Security* → "
        "*Accessibility*. Open the Settings section, and reveal the app in the Finder:");

    // The name goes into the Markdown through arg, so the ** markers around %1 make it bold.
    openSettings_ =
        markdownButton(tr("Open System Settings and reveal **%1** in Finder").arg(appName_));
    openSettings_->setObjectName("openSettings");
    Platform::setButtonStyle(openSettings_, Platform::ButtonStyle::borderedProminent);
    // Expanding horizontally makes the button span the column's full width.
    openSettings_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(openSettings_, &QPushButton::clicked, this,
            &OnboardingAssistiveAccessPartial::openSettingsAndReveal);

    auto* drag = appMarkdownView(
        "Drag **" + appName_ +
        "** from the Finder over to the Settings list, and drop it, as shown in the screenshot "
        "below. **When done, please close the Settings window** to make the new settings "
        "stick.");

    screenshot_ = new ScaledImage(packagedImage("onboarding-assistive-access"),
                                  ScaledImage::Sizing::fitWidth);
    screenshot_->setObjectName("screenshot");
    // The screenshot's accessible name describes the picture in words, with the Markdown removed.
    screenshot_->setAccessibleName(plainText(
        tr("Screenshot of the macOS System Settings window, the section *Privacy & Security* → "
           "*Accessibility* is open. Next to that is a Finder window with %1 highlighted. An "
           "illustration shows the drag and drop sequence.")
            .arg(name)));

    // No margins, a 16-pixel gap between parts, added in reading order.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(intro);
    layout->addWidget(openSettings_);
    layout->addWidget(drag);
    layout->addWidget(screenshot_);
}

void OnboardingAssistiveAccessPartial::openSettingsAndReveal() {
    // The pane opens right away, before any waiting.
    openURL(accessibilityPane, QString());
    // The wait runs on a worker, so the button returns at once; the reveal comes back here.
    background_->start<bool>(
        [](std::stop_token stop) {
            // pause receives the stop token. The result is true only if no stop had been requested
            // by the end of the wait.
            pause(2.0, stop);
            return !stop.stop_requested();
        },
        [this](bool waited) {
            // A stopped wait reveals nothing and emits nothing.
            if (!waited) return;
            Platform::urlOpener()->revealFiles({applicationBundlePath()});
            emit revealed();
        });
}
