#include "Platform/Markdown/MarkdownTextBlock.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <cmath>

#include "Platform/Widgets/ColorEmoji.h"

namespace Platform {

MarkdownTextBlock::MarkdownTextBlock(QString kind, QWidget* parent)
    : QWidget(parent), kind_(std::move(kind)) {
    setObjectName(kind_);
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    // A word longer than the line breaks anywhere rather than running past the edge.
    QTextOption option = document_.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_.setDefaultTextOption(option);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarkdownTextBlock::setWrapping(bool wraps) {
    wraps_ = wraps;
    QTextOption option = document_.defaultTextOption();
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document_.setDefaultTextOption(option);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    contentChanged();
}

void MarkdownTextBlock::setKeepsWordsWhole(bool keeps) {
    if (keeps == keepsWordsWhole_) return;
    keepsWordsWhole_ = keeps;
    QTextOption option = document_.defaultTextOption();
    option.setWrapMode(keeps ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_.setDefaultTextOption(option);
    contentChanged();
}

void MarkdownTextBlock::setBackground(std::optional<ThemeColor> background) {
    background_ = std::move(background);
    update();
}

void MarkdownTextBlock::contentChanged() {
    idealWidth_ = -1;
    narrowestWidth_ = -1;
    heights_.clear();
    preferColorEmoji(document_);
    // Announcing a name costs an accessibility event: only when it changes.
    if (const QString text = document_.toPlainText(); text != accessibleName())
        setAccessibleName(text);
    updateGeometry();
    update();
}

int MarkdownTextBlock::horizontalMargins() const {
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int MarkdownTextBlock::verticalMargins() const {
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

void MarkdownTextBlock::layOutFor(int contentWidth) const {
    const qreal wanted = wraps_ ? qreal(std::max(contentWidth, 1)) : qreal(-1);
    if (document_.textWidth() == wanted) return;
    fitImages(wanted);
    document_.setTextWidth(wanted);
}

void MarkdownTextBlock::fitImages(qreal width) const {
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid() || !format.hasProperty(naturalImageSize)) continue;
            const QSizeF natural = format.property(naturalImageSize).toSizeF();
            const qreal scale = width > 0 && natural.width() > width ? width / natural.width() : 1;
            if (qFuzzyCompare(format.width(), natural.width() * scale)) continue;
            format.setWidth(natural.width() * scale);
            format.setHeight(natural.height() * scale);
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Change& change : changes) {
        QTextCursor cursor(&document_);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

void MarkdownTextBlock::measureUnwrapped() const {
    if (idealWidth_ >= 0) return;
    // Unwrapped, at natural image sizes; the next paint lays the text out for its width.
    fitImages(-1);
    // Setting the width lays the whole text out again, even to the width it has.
    if (document_.textWidth() != -1) document_.setTextWidth(-1);
    idealWidth_ = int(std::ceil(document_.idealWidth())) + horizontalMargins();
    unwrappedHeight_ = int(std::ceil(document_.size().height())) + verticalMargins();
}

int MarkdownTextBlock::heightForWidth(int width) const {
    // Text that fits on its lines unwrapped is as tall at any width that holds it.
    measureUnwrapped();
    if (width >= idealWidth_) return unwrappedHeight_;
    // Enclosing layouts ask for a few widths over and over; each new one lays the text out anew.
    for (const auto& [known, height] : heights_)
        if (known == width) return height;
    layOutFor(width - horizontalMargins());
    const int height = int(std::ceil(document_.size().height())) + verticalMargins();
    if (heights_.size() == maxRememberedHeights) heights_.erase(heights_.begin());
    heights_.emplace_back(width, height);
    return height;
}

QSize MarkdownTextBlock::sizeHint() const {
    measureUnwrapped();
    // Long paragraphs prefer a readable measure rather than one endless line.
    const int measure = fontMetrics().averageCharWidth() * 60 + horizontalMargins();
    if (wraps_ && idealWidth_ > measure) return {measure, heightForWidth(measure)};
    return {idealWidth_, unwrappedHeight_};
}

QSize MarkdownTextBlock::minimumSizeHint() const {
    if (!wraps_) return sizeHint();
    // Text breaks anywhere, so any width will do; table cells keep their words whole so that
    // their columns stay readable (the table scrolls sideways instead).
    const int line = fontMetrics().height() + verticalMargins();
    if (!keepsWordsWhole_) return {horizontalMargins(), line};
    if (narrowestWidth_ < 0) {
        // The widest word: laid out one word per line, the document is as wide as it.
        document_.setTextWidth(1);
        narrowestWidth_ = int(std::ceil(document_.idealWidth()));
    }
    return {narrowestWidth_ + horizontalMargins(), line};
}

QString MarkdownTextBlock::anchorAt(const QPoint& point) const {
    const QRect content = contentsRect();
    layOutFor(content.width());
    return document_.documentLayout()->anchorAt(point - content.topLeft());
}

void MarkdownTextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), background_->resolve(palette()));
    const QRect content = contentsRect();
    layOutFor(content.width());
    painter.translate(content.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, 0, content.width(), content.height());
    document_.documentLayout()->draw(&painter, context);
}

void MarkdownTextBlock::mouseMoveEvent(QMouseEvent* event) {
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    if (overLink)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void MarkdownTextBlock::mousePressEvent(QMouseEvent* event) {
    pressedAnchor_ =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    if (pressedAnchor_.isEmpty()) QWidget::mousePressEvent(event);
}

void MarkdownTextBlock::mouseReleaseEvent(QMouseEvent* event) {
    const QString anchor =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    // A link opens when the press and the release were both on it.
    if (!anchor.isEmpty() && anchor == pressedAnchor_) emit linkActivated(QUrl(anchor));
    pressedAnchor_.clear();
    QWidget::mouseReleaseEvent(event);
}

void MarkdownTextBlock::leaveEvent(QEvent* event) {
    unsetCursor();
    QWidget::leaveEvent(event);
}

}  // namespace Platform
