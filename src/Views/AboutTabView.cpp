/*
 * Builds the About tab as a vertical stack with 32-pixel gaps: a title block with the app icon,
 * name and version; a block of links; a row with Send feedback, social media and website; and the
 * maker's clickable badge. The only outside state it touches is AppState, which the What's New
 * button switches to the What's New sheet. The other links open their pages through RefLink, and
 * Send feedback opens the feedback mail. Each class keeps pointers to its interactive children for
 * its getters, with links_ filled in the order the links appear on screen.
 */
#include "Views/AboutTabView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "App/AppState.h"
#include "App/BuildSettings.h"
#include "App/FeedbackMail.h"
#include "App/OpenURL.h"
#include "Core/Services/WexoApp.h"
#include "Views/MadeForYouBadge.h"
#include "Views/RefLink.h"
#include "Views/ScaledImage.h"
#include "Views/ViewStyle.h"

namespace {

// Zero margins and the given spacing, with each item centred horizontally. The layout is installed
// on owner, which takes it.
QVBoxLayout* centredStack(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignHCenter);
    return layout;
}

// " · " between two links, drawn rather than written, so assistive technology skips it.
class SeparatorDot : public QWidget {
public:
    // Measures the same string that paintEvent draws, so the dot takes exactly the width of " · "
    // in the widget's current font.
    QSize sizeHint() const override {
        return fontMetrics().size(Qt::TextSingleLine, QStringLiteral(" \u00B7 "));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Uses the palette's window text colour, so the dot matches the surrounding label text.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral(" \u00B7 "));
    }
};

RefLink* centredLink(const QString& title, const QString& url) {
    // The text is centred within the link's own width, which matters where the link spans a whole
    // row or grid cell.
    auto* link = new RefLink(title, url);
    link->setAlignment(Qt::AlignCenter);
    return link;
}

}  // namespace

AppTitlePartial::AppTitlePartial(QWidget* parent) : QWidget(parent) {
    setObjectName("appTitle");
    const QString& name = Wexo::App::name();
    // The icon is fixed at 96×96 whatever the image's own size.
    icon_ = new ScaledImage(packagedImage("app-icon"));
    icon_->setObjectName("appIcon");
    icon_->setFixedSize(96, 96);
    icon_->setAccessibleName(
        tr("The app icon of %1: a colorful cog wheel on a white surface").arg(name));
    auto* title = new QLabel(name);
    // Plain text, so a name containing markup characters is shown literally.
    title->setTextFormat(Qt::PlainText);
    title->setFont(ViewStyle::scaledFont(font(), 2.1, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    auto* version = ViewStyle::secondaryLabel(Wexo::App::version());
    version->setObjectName("version");
    version->setAlignment(Qt::AlignCenter);

    auto* layout = centredStack(this, 0);
    // Padding on the left and right edges only; the tab's layout supplies the vertical padding.
    layout->setContentsMargins(ViewStyle::defaultPadding, 0, ViewStyle::defaultPadding, 0);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(version);
}

MadeForYouPartial::MadeForYouPartial(QWidget* parent) : QWidget(parent) {
    setObjectName("madeForYou");
    badge_ = new ScaledImage(madeForYouBadge(font()));
    badge_->setObjectName("badge");
    badge_->setAccessibleName(tr("Made for you with care"));
    // Clickable, with a fixed vertical size policy so the badge keeps its height when the tab
    // grows.
    badge_->setClickable(true);
    badge_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(badge_, &ScaledImage::clicked, this,
            [] { openURL(BuildSettings::makerReferralLink, BuildSettings::referralTag); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Centred in the full width; only the picture itself takes clicks.
    layout->addWidget(badge_, 0, Qt::AlignHCenter);
}

AboutTabView::AboutTabView(AppState& appState, QWidget* parent)
    : QWidget(parent), appState_(appState) {
    setObjectName("aboutTab");

    auto* links = new QWidget;
    whatsNew_ = new QPushButton(tr("What's New in Beta"));
    whatsNew_->setObjectName("whatsNew");
    ViewStyle::makeLinkButton(whatsNew_);
    // Captures this to reach appState_, so the sheet is selected on the shared state rather than
    // opened here.
    connect(whatsNew_, &QPushButton::clicked, this,
            [this] { appState_.setSelectedSheet(RootViewSheet::whatsNew); });
    auto* dot = new SeparatorDot;
    auto* firstRow = new QHBoxLayout;
    // With zero spacing and stretches on both sides, the button, dot and Version History link stay
    // together as one centred group, and the dot's own spaces form the gap.
    firstRow->setSpacing(0);
    firstRow->addStretch();
    firstRow->addWidget(whatsNew_, 0, Qt::AlignVCenter);
    firstRow->addWidget(dot, 0, Qt::AlignVCenter);
    // Each link is appended to links_ just before it is placed, keeping links() in on-screen
    // order: Version History, Thanks, Privacy, social media, website.
    links_ << new RefLink(tr("Version History"), BuildSettings::versionHistoryPage);
    firstRow->addWidget(links_.back(), 0, Qt::AlignVCenter);
    firstRow->addStretch();
    auto* linksLayout = centredStack(links, 4);
    linksLayout->addLayout(firstRow);
    links_ << centredLink(tr("Thanks & Acknowledgements"), BuildSettings::acknowledgementsPage);
    linksLayout->addWidget(links_.back());
    links_ << centredLink(tr("Privacy Policy"), BuildSettings::privacyPolicyPage);
    linksLayout->addWidget(links_.back());

    auto* row = new QWidget;
    sendFeedback_ = new QPushButton(tr("Send feedback"));
    sendFeedback_->setObjectName("sendFeedback");
    ViewStyle::makeLinkButton(sendFeedback_);
    connect(sendFeedback_, &QPushButton::clicked, this, [] { openFeedbackMail(); });
    // One grid row with three columns: feedback in column 0, social media in column 1, website in
    // column 2.
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(ViewStyle::defaultPadding, 0, ViewStyle::defaultPadding, 0);
    grid->setVerticalSpacing(4);
    grid->addWidget(sendFeedback_, 0, 0, Qt::AlignCenter);
    links_ << centredLink(tr("Say hello on social media"), BuildSettings::socialProfile);
    grid->addWidget(links_.back(), 0, 1, Qt::AlignCenter);
    links_ << centredLink(tr("Visit website"), BuildSettings::productPage);
    grid->addWidget(links_.back(), 0, 2, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, ViewStyle::defaultPadding, 0, ViewStyle::defaultPadding);
    layout->setSpacing(32);
    layout->setAlignment(Qt::AlignCenter);
    // Both blocks are created without a parent, and addWidget reparents them to this tab.
    layout->addWidget(new AppTitlePartial);
    layout->addWidget(links);
    layout->addWidget(row);
    layout->addWidget(new MadeForYouPartial);
}
