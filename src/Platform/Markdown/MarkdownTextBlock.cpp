#include "Platform/Markdown/MarkdownTextBlock.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <cmath>

#include "Platform/Markdown/MarkdownAccessibility.h"
#include "Platform/Markdown/MarkdownEmoji.h"
#include "Platform/Markdown/MarkdownWordBreaks.h"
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
      shared_(std::move(shared)) {
    installMarkdownAccessibility();
    setObjectName(kind_);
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
    if (document_) {
        const std::unique_ptr<QTextDocument> written = std::move(document_);
        take(*written, brokeLongWords_);
        return;
    }
    layoutChanged();
    announceName();
}

void MarkdownTextBlock::setContent(QTextDocument& document) {
    document_.reset();
    take(document, false);
}

void MarkdownTextBlock::take(QTextDocument& document, bool holdsOwnBreaks) {
    preferColorEmoji(document);
    keep(document, holdsOwnBreaks);
    layoutChanged();
    announceName();
}

void MarkdownTextBlock::announceName() {
    // Its text is its accessible name; blocks not yet shown have nobody to tell.
    if (!isVisible()) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void MarkdownTextBlock::layoutChanged() {
    idealWidth_ = -1;
    narrowestWidth_ = -1;
    heights_.clear();
    updateGeometry();
    update();
}

void MarkdownTextBlock::keep(const QTextDocument& document, bool holdsOwnBreaks) {
    content_ = MarkdownTextContent::of(document);
    plainText_ = writtenPlainText(document);
    // The text is kept as written: the breaks and emoji objects are for layout only.
    if (holdsOwnBreaks) plainText_.remove(wordBreak);
    const bool madeEmojiObjects = emojiAsObjects(content_);
    if (wraps_) brokeLongWords_ = breakLongWords(content_) || holdsOwnBreaks;
    contentSerial_ = nextSerial();
    links_ = linksOf(document, madeEmojiObjects || brokeLongWords_);
    focusedLink_ = 0;
    // Only blocks with links are stops on the way through a window with Tab.
    setFocusPolicy(links_.empty() ? Qt::NoFocus : Qt::TabFocus);
}

// Where the text's links lie in the block's own document; `rewritten`: its content holds breaks
// of long words or emoji objects that the document taken does not.
std::vector<MarkdownLink> MarkdownTextBlock::linksOf(const QTextDocument& document,
                                                     bool rewritten) const {
    std::vector<MarkdownLink> links = MarkdownLink::in(document);
    if (links.empty() || !rewritten) return links;
    QTextDocument broken;
    broken.setUndoRedoEnabled(false);
    content_.fill(broken);
    return MarkdownLink::in(broken, brokeLongWords_);
}

QTextDocument& MarkdownTextBlock::ownDocument() const {
    if (!document_) {
        document_ = std::make_unique<QTextDocument>();
        setUp(*document_);
        content_.fill(*document_);
        // A layout lets its shaping go once laid out, and painting a line shapes the whole
        // paragraph again: long paragraphs keep theirs, so that a screen of them costs what it
        // shows.
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
            if (block.length() > keptShapingLength) block.layout()->setCacheEnabled(true);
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
            content_.fill(*document);
            shared_->serial = contentSerial_;
        }
    }
    if (fitsImages && !content_.images.empty()) fitImages(*document, width);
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
    QSizeF size;
    if (const auto extent = content_.extent(keepsWordsWhole_ && wraps_)) {
        size = extent->unwrapped;
        if (extent->widestWord) narrowestWidth_ = int(std::ceil(*extent->widestWord));
    } else {
        const QTextDocument& document = laidOut(-1);
        size = {document.idealWidth(), document.size().height()};
    }
    idealWidth_ = int(std::ceil(size.width())) + horizontalMargins();
    unwrappedHeight_ = int(std::ceil(size.height())) + verticalMargins();
}

int MarkdownTextBlock::heightForWidth(int width) const {
    // Text that fits on its lines unwrapped is as tall at any width that holds it.
    measureUnwrapped();
    if (width >= idealWidth_) return unwrappedHeight_;
    // Enclosing layouts ask for a few widths over and over; each new one lays the text out anew.
    for (const auto& [known, height] : heights_)
        if (known == width) return height;
    // A block that wraps keeps a document of its own, which lays the text out at a new width
    // without shaping it again.
    ownDocument();
    const qreal contentWidth = wraps_ ? qreal(std::max(width - horizontalMargins(), 1)) : -1;
    const int height = int(std::ceil(laidOut(contentWidth).size().height())) + verticalMargins();
    if (heights_.size() == maxRememberedHeights) heights_.erase(heights_.begin());
    heights_.emplace_back(width, height);
    return height;
}

QSize MarkdownTextBlock::sizeHint() const {
    measureUnwrapped();
    // Long paragraphs prefer a readable measure rather than one endless line. Laying the text
    // out at a width no layout may give it would cost as much as showing it: the preferred
    // height is that of the unwrapped text, as many times over as the measure goes into it.
    const int margins = horizontalMargins();
    const int measure = fontMetrics().averageCharWidth() * 60 + margins;
    if (!wraps_ || idealWidth_ <= measure) return {idealWidth_, unwrappedHeight_};
    const int lines = (idealWidth_ - margins + measure - margins - 1) / (measure - margins);
    return {measure, (unwrappedHeight_ - verticalMargins()) * lines + verticalMargins()};
}

QSize MarkdownTextBlock::minimumSizeHint() const {
    if (!wraps_) return sizeHint();
    // Text breaks anywhere, so any width will do; table cells keep their words whole so that
    // their columns stay readable (the table scrolls sideways instead).
    const int line = fontMetrics().height() + verticalMargins();
    if (!keepsWordsWhole_) return {horizontalMargins(), line};
    // The widest word: laid out one word per line, the text is as wide as it.
    measureUnwrapped();
    if (narrowestWidth_ < 0) narrowestWidth_ = int(std::ceil(laidOut(1, false).idealWidth()));
    return {narrowestWidth_ + horizontalMargins(), line};
}

QString MarkdownTextBlock::anchorAt(const QPoint& point) const {
    const QRect content = contentsRect();
    layOutFor(content.width());
    return document_->documentLayout()->anchorAt(point - content.topLeft());
}

std::vector<QRect> MarkdownTextBlock::linkLines(int index) const {
    if (index < 0 || index >= int(links_.size())) return {};
    const MarkdownLink& link = links_[size_t(index)];
    const QRect content = contentsRect();
    layOutFor(content.width());
    std::vector<QRect> lines;
    for (QTextBlock block = document_->findBlock(link.start);
         block.isValid() && block.position() < link.end; block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position() + content.topLeft();
        const int start = std::max(link.start - block.position(), 0);
        const int end = std::min(link.end - block.position(), block.length());
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int from = std::max(start, line.textStart());
            const int to = std::min(end, line.textStart() + line.textLength());
            if (from >= to) continue;
            const qreal left = line.cursorToX(from);
            const qreal right = line.cursorToX(to);
            lines.push_back(QRectF(origin.x() + std::min(left, right), origin.y() + line.y(),
                                   std::abs(right - left), line.height())
                                .toAlignedRect());
        }
    }
    return lines;
}

void MarkdownTextBlock::focusLink(int index) {
    if (index < 0 || index >= int(links_.size())) return;
    focusedLink_ = index;
    if (hasFocus())
        showFocusedLink(index);
    else
        setFocus(Qt::OtherFocusReason);
}

void MarkdownTextBlock::activateLink(int index) {
    if (index >= 0 && index < int(links_.size()))
        emit linkActivated(QUrl(links_[size_t(index)].target));
}

QVariant MarkdownTextBlock::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && focusedLink() >= 0) {
        QRect united;
        for (const QRect& line : linkLines(focusedLink_)) united |= line;
        return united;
    }
    return QWidget::inputMethodQuery(query);
}

void MarkdownTextBlock::showFocusedLink(int index) {
    focusedLink_ = index;
    update();
    // A scroll view around shows the link, also one the focus moved to inside this block.
    for (QWidget* each = parentWidget(); each; each = each->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(each);
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(this)) {
            scroll->ensureWidgetVisible(this);
            break;
        }
    }
    // Assistive technology follows the focus from link to link inside the block.
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void MarkdownTextBlock::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (links_.empty()) return;
    // Coming from before the block, the focus lands on its first link; from after it, its last.
    if (event->reason() == Qt::TabFocusReason) focusedLink_ = 0;
    if (event->reason() == Qt::BacktabFocusReason) focusedLink_ = int(links_.size()) - 1;
    showFocusedLink(std::clamp(focusedLink_, 0, int(links_.size()) - 1));
}

void MarkdownTextBlock::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool MarkdownTextBlock::focusNextPrevChild(bool next) {
    const int target = focusedLink_ + (next ? 1 : -1);
    if (hasFocus() && target >= 0 && target < int(links_.size())) {
        showFocusedLink(target);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void MarkdownTextBlock::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool follows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (follows && event->modifiers() == Qt::NoModifier && focusedLink() >= 0) {
        activateLink(focusedLink_);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MarkdownTextBlock::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), background_->resolve(palette()));
    const QRect content = contentsRect();
    layOutFor(content.width());
    painter.translate(content.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    // Only the lines in the part being painted: a long block in a scroll area shows a little of
    // itself, and drawing glyphs (colour emoji above all) costs more than skipping them.
    context.clip = QRectF(event->rect().intersected(content).translated(-content.topLeft()));
    document_->documentLayout()->draw(&painter, context);
    painter.resetTransform();
    if (focusedLink() >= 0) {
        // A frame around the link in focus, in the colour of the selection.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRect& line : linkLines(focusedLink_))
            painter.drawRoundedRect(QRectF(line).adjusted(-1, 0, 1, 0), 2, 2);
    }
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
