#include "Platform/Markdown/MarkdownView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "Platform/Markdown/MarkdownBuilder.h"
#include "Platform/Workspace/UrlOpener.h"

namespace Platform {

MarkdownView::MarkdownView(QWidget* parent) : MarkdownView(QString(), parent) {}

MarkdownView::MarkdownView(const QString& markdown, QWidget* parent)
    : QWidget(parent), markdown_(markdown), theme_(MarkdownTheme::defaultTheme()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Given more height than its content needs, the view leaves the rest below its blocks.
    layout->addStretch();
    rebuild();
}

// The blocks go first: the builder holds the document they were made from.
MarkdownView::~MarkdownView() {
    delete content_;
}

void MarkdownView::setMarkdown(const QString& markdown) {
    if (markdown == markdown_) return;
    markdown_ = markdown;
    rebuild();
}

void MarkdownView::setTheme(const MarkdownTheme& theme) {
    theme_ = theme;
    rebuild();
}

void MarkdownView::setLinkHandler(std::function<void(const QUrl&)> handler) {
    linkHandler_ = std::move(handler);
}

double MarkdownView::rootFontSize() const {
    return MarkdownInlines::pointSize(font());
}

QSize MarkdownView::minimumSizeHint() const {
    // Narrow as its widest unbreakable piece, and as tall as its content at its width: text
    // wraps to any width, so the height at the narrowest width says nothing about this one.
    return {layout()->minimumSize().width(), heightForWidth(width())};
}

void MarkdownView::resizeEvent(QResizeEvent* event) {
    // The minimum height follows the width.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
    QWidget::resizeEvent(event);
}

void MarkdownView::changeEvent(QEvent* event) {
    // Sizes derive from the root font and colours from the palette: rebuild when they change.
    if (!rebuilding_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::StyleChange))
        rebuild();
    QWidget::changeEvent(event);
}

void MarkdownView::openLink(const QUrl& url) {
    emit linkActivated(url);
    if (linkHandler_) {
        linkHandler_(url);
        return;
    }
    // Without a base address a relative link leads nowhere.
    if (url.isValid() && !url.scheme().isEmpty()) urlOpener()->openUrl(url);
}

void MarkdownView::rebuild() {
    rebuilding_ = true;
    delete content_;
    // Kept: a long document's blocks are built as they come into view.
    builder_ = std::make_unique<MarkdownBuilder>(theme_, font(), palette(), logicalDpiY() / 72.0,
                                                 [this](const QUrl& url) { openLink(url); });
    content_ = builder_->build(markdown_);
    // Every new widget leaves a polish request pending, and while one is pending every layout
    // request made for the widget searches all pending events: polish the blocks now, as
    // showing them would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, content_);
    // A widget added to a view already on screen stays hidden until shown.
    if (isVisible()) content_->show();
    rebuilding_ = false;
    updateGeometry();
}

}  // namespace Platform
