#include "Views/DocsTabView.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "App/BuildSettings.h"
#include "App/FeedbackMail.h"
#include "Views/InsetList.h"
#include "Views/RefLink.h"
#include "Views/ViewStyle.h"

// Fills an InsetList with a fixed Support & Help section, then one section per given link section
// in order, and shows the list in a scroll area that scrolls only vertically. The given sections
// are kept in linkSections_ and can be read back through the getter.
DocsTabView::DocsTabView(QList<ExternalLinkSection> linkSections, QWidget* parent)
    : QWidget(parent), linkSections_(std::move(linkSections)), list_(new InsetList) {
    setObjectName("docsTab");
    // addSection returns the section's index, which addRow needs to place rows in it.
    const int support = list_->addSection(tr("Support & Help"));
    auto* feedback = new QPushButton(tr("Send feedback or bug reports"));
    ViewStyle::makeLinkButton(feedback);
    connect(feedback, &QPushButton::clicked, this, [] { openFeedbackMail(); });
    list_->addRow(support, feedback);
    list_->addRow(support, new RefLink(tr("Knowledge Base"), BuildSettings::supportSite));
    list_->addRow(support, new RefLink(tr("Forum"), BuildSettings::forumPage));

    // std::as_const keeps the range-for from detaching the QList's shared data.
    for (const ExternalLinkSection& section : std::as_const(linkSections_)) {
        const int index = list_->addSection(tr("Documentation: %1").arg(section.label));
        for (const ExternalLink& link : section.links)
            list_->addRow(index, new RefLink(link.label, link.url));
    }

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With horizontal scrolling off and the widget resizable, the list is always sized to the
    // viewport's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ViewStyle::defaultPadding, ViewStyle::defaultPadding,
                               ViewStyle::defaultPadding, ViewStyle::defaultPadding);
    layout->addWidget(scroll);
}
