#include "Platform/Markdown/MarkdownEmoji.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Platform/Widgets/ColorEmoji.h"

namespace Platform {

namespace {

// In UTF-16 units, with skin tones and joined parts: a family of four with theirs has 19.
constexpr qsizetype longestEmoji = 32;

bool isEmojiRun(const QTextCharFormat& format) {
    return format.objectType() == QTextFormat::NoObject &&
           format.verticalAlignment() == QTextCharFormat::AlignNormal &&
           format.fontFamilies().toStringList() == QStringList{colorEmojiFamily};
}

QString emojiOf(const QTextFormat& format) {
    return format.objectType() == emojiObjectType ? format.stringProperty(emojiTextProperty)
                                                  : QString();
}

// An emoji's size in a font, and its baseline below the top.
struct EmojiSize {
    QSizeF size;
    qreal baseline = 0;
};

// Each emoji is measured once for each font: measuring shapes it.
const EmojiSize& sizeOf(const QString& key, const QFont& font, const QString& emoji) {
    static QHash<QString, EmojiSize> sizes;
    auto found = sizes.constFind(key);
    if (found == sizes.constEnd()) {
        const QFontMetricsF metrics(font);
        found = sizes.insert(
            key, {QSizeF(metrics.horizontalAdvance(emoji), metrics.ascent() + metrics.descent()),
                  metrics.ascent()});
    }
    return *found;
}

// The formats of the emoji objects for runs of one format. Each emoji gets one format, which
// every object for it shares: a format of its own for each would cost about a kilobyte each.
class ObjectFormats {
public:
    ObjectFormats(QTextCharFormat format, const QFont& documentFont)
        : run_(format),
          object_(std::move(format)),
          font_(object_.font().resolve(documentFont)),
          fontKey_(font_.key() + QChar(0)) {
        object_.setFont(font_, QTextCharFormat::FontPropertiesAll);
        object_.setObjectType(emojiObjectType);
        // An object has no descent of its own: as tall as the emoji's line, it sits at the
        // bottom of the line, so that the line is as tall as with the emoji as text and holds
        // all of it.
        object_.setVerticalAlignment(QTextCharFormat::AlignBottom);
    }

    bool serves(const QTextCharFormat& run) const { return run == run_; }

    const QTextCharFormat& of(const QString& emoji) {
        auto found = made_.constFind(emoji);
        if (found != made_.constEnd()) return *found;
        const QString key = fontKey_ + emoji;
        const EmojiSize& size = sizeOf(key, font_, emoji);
        QTextCharFormat object = object_;
        object.setProperty(emojiTextProperty, emoji);
        object.setProperty(emojiSizeProperty, size.size);
        object.setProperty(emojiBaselineProperty, size.baseline);
        object.setProperty(emojiPictureProperty, key);
        return *made_.insert(emoji, object);
    }

private:
    QTextCharFormat run_;
    QTextCharFormat object_;
    QFont font_;
    QString fontKey_;
    QHash<QString, QTextCharFormat> made_;
};

// Room around the emoji's box for ink beyond it.
qreal marginOf(const QSizeF& size) {
    return std::ceil(size.height() / 4);
}

// Drawing text shapes it again: each emoji is drawn once into a picture, kept for its font,
// colour and pixel ratio.
QPixmap pictureOf(const QTextFormat& format, const QColor& colour, qreal ratio) {
    const QString key = QStringLiteral("markdown-emoji:") +
                        format.stringProperty(emojiPictureProperty) + QChar(0) +
                        colour.name(QColor::HexArgb) + QChar(0) + QString::number(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    const QSizeF size = format.property(emojiSizeProperty).toSizeF();
    const qreal margin = marginOf(size);
    const QSizeF whole = size + QSizeF(2 * margin, 2 * margin);
    picture = QPixmap((whole * ratio).toSize() + QSize(1, 1));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(format.toCharFormat().font());
    painter.setPen(colour);
    painter.drawText(QPointF(margin, margin + format.doubleProperty(emojiBaselineProperty)),
                     format.stringProperty(emojiTextProperty));
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

class EmojiObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        return format.property(emojiSizeProperty).toSizeF();
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const qreal margin = marginOf(rect.size());
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        painter->drawPixmap(rect.topLeft() - QPointF(margin, margin),
                            pictureOf(format, painter->pen().color(), ratio));
    }
};

}  // namespace

bool emojiAsObjects(MarkdownTextContent& content) {
    bool any = false;
    std::vector<ObjectFormats> formats;
    for (MarkdownTextContent::Paragraph& paragraph : content.paragraphs) {
        if (std::none_of(paragraph.fragments.begin(), paragraph.fragments.end(),
                         [](const auto& fragment) { return isEmojiRun(fragment.second); }))
            continue;
        any = true;
        std::vector<std::pair<QString, QTextCharFormat>> fragments;
        for (auto& [run, format] : paragraph.fragments) {
            if (!isEmojiRun(format)) {
                fragments.emplace_back(std::move(run), std::move(format));
                continue;
            }
            auto objects =
                std::find_if(formats.begin(), formats.end(),
                             [&](const ObjectFormats& each) { return each.serves(format); });
            if (objects == formats.end())
                objects = formats.emplace(formats.end(), format, content.font);
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
            for (qsizetype start = 0, end = graphemes.toNextBoundary(); end > 0;
                 start = end, end = graphemes.toNextBoundary()) {
                const QString cluster = run.sliced(start, end - start);
                // A longer cluster is emoji joined without end: as one object it would be one
                // picture as wide as all of them.
                const bool isEmoji = cluster.size() <= longestEmoji;
                const QTextCharFormat& piece = isEmoji ? objects->of(cluster) : format;
                const QString text = isEmoji ? QString(QChar::ObjectReplacementCharacter) : cluster;
                // The same emoji again joins its neighbour's fragment, as in a document.
                if (!fragments.empty() && fragments.back().second == piece)
                    fragments.back().first += text;
                else
                    fragments.emplace_back(text, piece);
            }
        }
        paragraph.fragments = std::move(fragments);
    }
    return any;
}

void handleEmojiObjects(QTextDocument& document) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (!layout->handlerForObject(emojiObjectType))
        layout->registerHandler(emojiObjectType, new EmojiObjects(&document));
}

QString writtenText(const QTextFragment& fragment) {
    const QString emoji = emojiOf(fragment.charFormat());
    return emoji.isEmpty() ? fragment.text() : emoji.repeated(fragment.length());
}

QString writtenPlainText(const QTextDocument& document) {
    const QString plain = document.toPlainText();
    if (!plain.contains(QChar::ObjectReplacementCharacter)) return plain;
    // The plain text has a character for each of the document's.
    QString written;
    qsizetype copied = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString emoji = emojiOf(fragment.charFormat());
            if (emoji.isEmpty()) continue;
            written += QStringView(plain).sliced(copied, fragment.position() - copied);
            written += emoji.repeated(fragment.length());
            copied = fragment.position() + fragment.length();
        }
    written += QStringView(plain).sliced(copied);
    return written;
}

}  // namespace Platform

#include "MarkdownEmoji.moc"
