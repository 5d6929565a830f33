#include "Platform/Markdown/MarkdownEmoji.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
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

bool isEmojiRun(const QTextCharFormat& format) {
    return format.objectType() == QTextFormat::NoObject &&
           format.verticalAlignment() == QTextCharFormat::AlignNormal &&
           format.fontFamilies().toStringList() == QStringList{colorEmojiFamily};
}

QString emojiOf(const QTextFormat& format) {
    return format.objectType() == emojiObjectType ? format.stringProperty(emojiTextProperty)
                                                  : QString();
}

QTextCharFormat objectFormat(QTextCharFormat format, const QFont& documentFont,
                             const QString& emoji) {
    format.setFont(format.font().resolve(documentFont), QTextCharFormat::FontPropertiesAll);
    format.setObjectType(emojiObjectType);
    format.setProperty(emojiTextProperty, emoji);
    // An object has no descent of its own: as tall as the emoji's line, it sits at the bottom of
    // the line, so that the line is as tall as with the emoji as text and holds all of it.
    format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    return format;
}

// An emoji's size in a font, and its baseline below the top.
struct EmojiSize {
    QSizeF size;
    qreal baseline = 0;
};

const EmojiSize& sizeOf(const QFont& font, const QString& emoji) {
    static QHash<QString, EmojiSize> sizes;
    const QString key = font.key() + QChar(0) + emoji;
    auto found = sizes.constFind(key);
    if (found == sizes.constEnd()) {
        const QFontMetricsF metrics(font);
        found = sizes.insert(
            key, {QSizeF(metrics.horizontalAdvance(emoji), metrics.ascent() + metrics.descent()),
                  metrics.ascent()});
    }
    return *found;
}

// Room around the emoji's box for ink beyond it.
qreal marginOf(const EmojiSize& size) {
    return std::ceil(size.size.height() / 4);
}

// Drawing text shapes it again: each emoji is drawn once into a picture, kept for its font,
// colour and pixel ratio.
QPixmap pictureOf(const QFont& font, const QString& emoji, const QColor& colour, qreal ratio) {
    const QString key = QStringLiteral("markdown-emoji:") + font.key() + QChar(0) + emoji +
                        QChar(0) + colour.name(QColor::HexArgb) + QChar(0) + QString::number(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    const EmojiSize& size = sizeOf(font, emoji);
    const qreal margin = marginOf(size);
    const QSizeF whole = size.size + QSizeF(2 * margin, 2 * margin);
    picture = QPixmap((whole * ratio).toSize() + QSize(1, 1));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(margin, margin + size.baseline), emoji);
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
        return sizeOf(format.toCharFormat().font(), emojiOf(format)).size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const QFont font = format.toCharFormat().font();
        const QString emoji = emojiOf(format);
        const qreal margin = marginOf(sizeOf(font, emoji));
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        painter->drawPixmap(rect.topLeft() - QPointF(margin, margin),
                            pictureOf(font, emoji, painter->pen().color(), ratio));
    }
};

}  // namespace

bool emojiAsObjects(MarkdownTextContent& content) {
    bool any = false;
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
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
            for (qsizetype start = 0, end = graphemes.toNextBoundary(); end > 0;
                 start = end, end = graphemes.toNextBoundary()) {
                QTextCharFormat object =
                    objectFormat(format, content.font, run.sliced(start, end - start));
                // The same emoji again joins its neighbour's fragment, as in a document.
                if (!fragments.empty() && fragments.back().second == object)
                    fragments.back().first += QChar::ObjectReplacementCharacter;
                else
                    fragments.emplace_back(QString(QChar::ObjectReplacementCharacter),
                                           std::move(object));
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
            if (emojiOf(fragment.charFormat()).isEmpty()) continue;
            written += QStringView(plain).sliced(copied, fragment.position() - copied);
            written += writtenText(fragment);
            copied = fragment.position() + fragment.length();
        }
    written += QStringView(plain).sliced(copied);
    return written;
}

}  // namespace Platform

#include "MarkdownEmoji.moc"
