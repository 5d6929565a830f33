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

namespace {

quint64 nextSerial() {
    static quint64 serial = 0;
    return ++serial;
}

}  // namespace

MarkdownTextBlock::MarkdownTextBlock(QString kind, std::shared_ptr<MarkdownSharedDocument> shared,
                                     QWidget* parent)
    : QWidget(parent),
      kind_(std::move(kind)),
      contentSerial_(nextSerial()),
      shared_(std::move(shared)),
      document_(std::make_unique<QTextDocument>()) {
    setObjectName(kind_);
    setUp(*document_);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Each change lays the document out again: only what differs is set.
void MarkdownTextBlock::setUp(QTextDocument& document) const {
    if (document.documentMargin() != 0) document.setDocumentMargin(0);
    if (document.isUndoRedoEnabled()) document.setUndoRedoEnabled(false);
    // A word longer than the line breaks anywhere rather than running past the edge.
    const QTextOption::WrapMode mode = !wraps_ ? QTextOption::NoWrap
                                       : keepsWordsWhole_
                                           ? QTextOption::WordWrap
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextOption option = document.defaultTextOption();
    if (option.wrapMode() == mode) return;
    option.setWrapMode(mode);
    document.setDefaultTextOption(option);
}

void MarkdownTextBlock::setWrapping(bool wraps) {
    wraps_ = wraps;
    if (document_) setUp(*document_);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    layoutChanged();
}

void MarkdownTextBlock::setKeepsWordsWhole(bool keeps) {
    if (keeps == keepsWordsWhole_) return;
    keepsWordsWhole_ = keeps;
    if (document_) setUp(*document_);
    layoutChanged();
}

void MarkdownTextBlock::setBackground(std::optional<ThemeColor> background) {
    background_ = std::move(background);
    update();
}

void MarkdownTextBlock::contentChanged() {
    layoutChanged();
    if (document_) {
        preferColorEmoji(*document_);
        keep(*document_);
        // Measured while the text is at hand, as every block is before it is first shown.
        measureUnwrapped();
        minimumSizeHint();
        document_.reset();
    }
    // Announcing a name costs an accessibility event: only when it changes.
    if (plainText_ != accessibleName()) setAccessibleName(plainText_);
}

void MarkdownTextBlock::layoutChanged() {
    idealWidth_ = -1;
    narrowestWidth_ = -1;
    heights_.clear();
    updateGeometry();
    update();
}

void MarkdownTextBlock::keep(const QTextDocument& document) {
    content_ = Content{document.defaultFont(), {}, {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph{block.blockFormat(), block.charFormat(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            paragraph.fragments.emplace_back(fragment.text(), format);
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                content_.images.emplace_back(name,
                                             document.resource(QTextDocument::ImageResource, name));
            }
        }
        content_.paragraphs.push_back(std::move(paragraph));
    }
    plainText_ = document.toPlainText();
    contentSerial_ = nextSerial();
}

void MarkdownTextBlock::fill(QTextDocument& document) const {
    if (document.defaultFont() != content_.font) document.setDefaultFont(content_.font);
    for (const auto& [name, image] : content_.images)
        document.addResource(QTextDocument::ImageResource, name, image);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (size_t i = 0; i < content_.paragraphs.size(); ++i) {
        const Paragraph& paragraph = content_.paragraphs[i];
        if (i == 0) {
            cursor.setBlockFormat(paragraph.format);
            cursor.setBlockCharFormat(paragraph.charFormat);
        } else {
            cursor.insertBlock(paragraph.format, paragraph.charFormat);
        }
        for (const auto& [text, format] : paragraph.fragments) cursor.insertText(text, format);
    }
    cursor.endEditBlock();
}

QTextDocument& MarkdownTextBlock::ownDocument() const {
    if (!document_) {
        document_ = std::make_unique<QTextDocument>();
        setUp(*document_);
        fill(*document_);
        // On screen, it is laid out as painting would.
        if (isVisible()) layOutFor(contentsRect().width());
    }
    return *document_;
}

QTextDocument& MarkdownTextBlock::laidOut(qreal width, bool fitsImages) const {
    QTextDocument* document = document_.get();
    if (!document) {
        document = &shared_->document;
        if (shared_->serial != contentSerial_) {
            document->clear();
            setUp(*document);
            // Laid out once, at the width wanted, as the text goes in.
            document->setTextWidth(width);
            fill(*document);
            shared_->serial = contentSerial_;
        }
    }
    if (fitsImages) fitImages(*document, width);
    // Setting the width lays the whole text out again, even to the width it has.
    if (document->textWidth() != width) document->setTextWidth(width);
    return *document;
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
    ownDocument();
    laidOut(wraps_ ? qreal(std::max(contentWidth, 1)) : qreal(-1));
}

void MarkdownTextBlock::fitImages(QTextDocument& document, qreal width) {
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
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
        QTextCursor cursor(&document);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

void MarkdownTextBlock::measureUnwrapped() const {
    if (idealWidth_ >= 0) return;
    // Unwrapped, at natural image sizes; the next paint lays the text out for its width.
    const QTextDocument& document = laidOut(-1);
    idealWidth_ = int(std::ceil(document.idealWidth())) + horizontalMargins();
    unwrappedHeight_ = int(std::ceil(document.size().height())) + verticalMargins();
}

int MarkdownTextBlock::heightForWidth(int width) const {
    // Text that fits on its lines unwrapped is as tall at any width that holds it.
    measureUnwrapped();
    if (width >= idealWidth_) return unwrappedHeight_;
    // Enclosing layouts ask for a few widths over and over; each new one lays the text out anew.
    for (const auto& [known, height] : heights_)
        if (known == width) return height;
    const qreal contentWidth = wraps_ ? qreal(std::max(width - horizontalMargins(), 1)) : -1;
    const int height = int(std::ceil(laidOut(contentWidth).size().height())) + verticalMargins();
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
    // The widest word: laid out one word per line, the document is as wide as it.
    if (narrowestWidth_ < 0) narrowestWidth_ = int(std::ceil(laidOut(1, false).idealWidth()));
    return {narrowestWidth_ + horizontalMargins(), line};
}

QString MarkdownTextBlock::anchorAt(const QPoint& point) const {
    const QRect content = contentsRect();
    layOutFor(content.width());
    return document_->documentLayout()->anchorAt(point - content.topLeft());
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
    document_->documentLayout()->draw(&painter, context);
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
