/*
 * Shows one of two pages in a stacked layout, chosen by the isAssistiveAccessGranted user default:
 * a setup prompt while it is false, and once it is true, the Shortcuts link block with a Re-run
 * Setup button. The bound settings (actionsCallCount_ and isAssistiveAccessGranted_) run their
 * lambdas to keep the current page, the Open Shortcuts button's style and the usage count text in
 * step with the stored values. Both setup buttons open the same onboarding window.
 */
#include "Views/HomeTabView.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "App/DefaultsKeys.h"
#include "App/OpenURL.h"
#include "Core/Services/UserDefaultsManager.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Markdown/InlineMarkdown.h"
#include "Platform/Widgets/ColorEmoji.h"
#include "Views/ViewStyle.h"
#include "Views/WexoWindows.h"

namespace {

// A wrapping, centred label of inline Markdown (bold parts, kept line breaks).
QLabel* markdownLabel(const QString& markdown) {
    // The inline Markdown is turned into HTML, and preferColorEmoji is applied to that HTML, so
    // the label must use the rich text format.
    auto* label = new QLabel(Platform::preferColorEmoji(Platform::inlineMarkdownToHtml(markdown)));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The Minimum vertical policy keeps the wrapped text from being squeezed below the height its
    // lines need.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

// A vertical stack with the given spacing and the default padding on the given edges; its
// items take the full width (texts centre their lines).
QVBoxLayout* stack(QWidget* owner, int spacing, bool vertical, bool horizontal) {
    auto* layout = new QVBoxLayout(owner);
    const int padding = ViewStyle::defaultPadding;
    // Margins are given as left, top, right, bottom: "horizontal" pads the sides and "vertical"
    // pads the top and bottom.
    layout->setContentsMargins(horizontal ? padding : 0, vertical ? padding : 0,
                               horizontal ? padding : 0, vertical ? padding : 0);
    layout->setSpacing(spacing);
    return layout;
}

// The same, centred vertically in the space it is given.
QVBoxLayout* centredStack(QWidget* owner, int spacing, bool vertical, bool horizontal,
                          const QList<QWidget*>& items) {
    QVBoxLayout* layout = stack(owner, spacing, vertical, horizontal);
    // Equal stretches before and after the items centre the group vertically.
    layout->addStretch();
    for (QWidget* item : items) layout->addWidget(item);
    layout->addStretch();
    return layout;
}

void openSetup() {
    Wexo::Windows::showOnboardingWindow("Set up " + Wexo::App::name());
}

}  // namespace

QString usageCountText(qint64 count) {
    // Only a count of 1 gets "once"; zero and negative counts use the plural form, for example
    // "You've called the actions 0 times."
    if (count == 1) return QObject::tr("You've called the actions once.");
    return QObject::tr("You've called the actions %1 times.").arg(count);
}

ShortcutsLinkPartial::ShortcutsLinkPartial(QWidget* parent)
    : QWidget(parent),
      actionsCallCount_(Wexo::Keys::actionsCallCount),
      isAssistiveAccessGranted_(Wexo::Keys::isAssistiveAccessGranted) {
    setObjectName("shortcutsLink");
    auto* text = markdownLabel(
        tr("The app has added its new actions to the macOS Shortcuts app. Find all the goods "
           "there! 😀\n\nWhen creating a new shortcut, click on the \"Apps\" tab in the right "
           "sidebar, then on **%1**.")
            .arg(Wexo::App::name()));
    openShortcuts_ = new QPushButton(tr("Open Shortcuts app"));
    openShortcuts_->setObjectName("openShortcuts");
    connect(openShortcuts_, &QPushButton::clicked, this,
            [] { openURL(QStringLiteral("shortcuts://"), QString()); });
    usage_ = ViewStyle::secondaryLabel(QString());
    usage_->setObjectName("usage");
    usage_->setAlignment(Qt::AlignCenter);
    usage_->setFont(ViewStyle::scaledFont(font(), 0.85));

    auto* layout = stack(this, 12, false, true);
    layout->addWidget(text);
    layout->addWidget(openShortcuts_, 0, Qt::AlignHCenter);
    layout->addWidget(usage_);

    // The usage text is set only by this binding; the label starts empty.
    actionsCallCount_.bind(usage_,
                           [this](qint64 count) { usage_->setText(usageCountText(count)); });
    isAssistiveAccessGranted_.bind(openShortcuts_, [this](bool granted) {
        // From the default size and style; granted: large and prominent.
        openShortcuts_->setFont(font());
        openShortcuts_->setMinimumHeight(0);
        if (granted) {
            ViewStyle::makeLarge(openShortcuts_);
            ViewStyle::makeProminent(openShortcuts_);
        } else {
            ViewStyle::makeBordered(openShortcuts_);
        }
    });
}

HomeTabView::HomeTabView(QWidget* parent)
    : QWidget(parent), isAssistiveAccessGranted_(Wexo::Keys::isAssistiveAccessGranted) {
    setObjectName("homeTab");
    const QString& name = Wexo::App::name();

    notGranted_ = new QWidget;
    notGranted_->setObjectName("notGranted");
    auto* notGrantedInner = new QWidget;
    auto* important = markdownLabel(
        tr("🚨 **IMPORTANT:** Before you can use the Shortcuts actions, you need to prepare %1 "
           "for work.")
            .arg(name));
    setUp_ = new QPushButton("Set up " + name);
    setUp_->setObjectName("setUp");
    ViewStyle::makeLarge(setUp_);
    ViewStyle::makeProminent(setUp_);
    // Both setup buttons connect to the same free function, so they open the same onboarding
    // window with the same title.
    connect(setUp_, &QPushButton::clicked, this, &openSetup);
    auto* inner = stack(notGrantedInner, 16, false, true);
    inner->addWidget(important);
    inner->addWidget(setUp_, 0, Qt::AlignHCenter);
    // Only the outer page gets vertical padding; the inner block carries the horizontal padding.
    centredStack(notGranted_, 32, true, false, {notGrantedInner});

    granted_ = new QWidget;
    granted_->setObjectName("granted");
    shortcutsLink_ = new ShortcutsLinkPartial;
    auto* grantedInner = new QWidget;
    rerunSetup_ = new QPushButton(tr("Re-run Setup"));
    rerunSetup_->setObjectName("rerunSetup");
    ViewStyle::makeBordered(rerunSetup_);
    connect(rerunSetup_, &QPushButton::clicked, this, &openSetup);
    auto* success = markdownLabel(tr("You've successfully set up %1.").arg(name));
    auto* grantedInnerLayout = stack(grantedInner, 16, false, true);
    grantedInnerLayout->addWidget(success);
    grantedInnerLayout->addWidget(rerunSetup_, 0, Qt::AlignHCenter);
    // The granted page stacks the Shortcuts block above the success text and the Re-run Setup
    // button, 32 pixels apart.
    centredStack(granted_, 32, true, false, {shortcutsLink_, grantedInner});

    stack_ = new QStackedLayout(this);
    // notGranted_ is added first, so it is the page shown before the binding picks one.
    stack_->addWidget(notGranted_);
    stack_->addWidget(granted_);
    isAssistiveAccessGranted_.bind(
        this, [this](bool granted) { stack_->setCurrentWidget(granted ? granted_ : notGranted_); });
}

bool HomeTabView::showsGrantedContent() const {
    // Reflects the stacked layout's current page, so the result follows whatever the binding last
    // selected.
    return stack_->currentWidget() == granted_;
}
