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

void MarkdownTextBlock::setBackground(std::optional<ThemeColor> background) {
    background_ = std::move(background);
    update();
}

void MarkdownTextBlock::contentChanged() {
    idealWidth_ = -1;
    narrowestWidth_ = -1;
    preferColorEmoji(document_);
    setAccessibleName(document_.toPlainText());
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

int MarkdownTextBlock::heightForWidth(int width) const {
    layOutFor(width - horizontalMargins());
    return int(std::ceil(document_.size().height())) + verticalMargins();
}

QSize MarkdownTextBlock::sizeHint() const {
    if (idealWidth_ < 0) {
        const qreal saved = document_.textWidth();
        document_.setTextWidth(-1);
        idealWidth_ = int(std::ceil(document_.idealWidth()));
        document_.setTextWidth(saved);
    }
    // Long paragraphs prefer a readable measure rather than one endless line.
    const int preferred =
        wraps_ ? std::min(idealWidth_, fontMetrics().averageCharWidth() * 60) : idealWidth_;
    return {preferred + horizontalMargins(), heightForWidth(preferred + horizontalMargins())};
}

QSize MarkdownTextBlock::minimumSizeHint() const {
    if (!wraps_) return sizeHint();
    if (narrowestWidth_ < 0) {
        // The widest word: laid out one word per line, the document is as wide as it.
        const qreal saved = document_.textWidth();
        QTextOption option = document_.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        document_.setDefaultTextOption(option);
        document_.setTextWidth(1);
        narrowestWidth_ = int(std::ceil(document_.idealWidth()));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document_.setDefaultTextOption(option);
        document_.setTextWidth(saved);
    }
    const int width = narrowestWidth_ + horizontalMargins();
    return {width, heightForWidth(width)};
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

void MarkdownTextBlock::resizeEvent(QResizeEvent* event) {
    layOutFor(contentsRect().width());
    QWidget::resizeEvent(event);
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
