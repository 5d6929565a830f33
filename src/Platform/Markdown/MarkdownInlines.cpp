#include "Platform/Markdown/MarkdownInlines.h"

#include <cmark-gfm.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

#include "Platform/Files/ReadFile.h"
#include "Platform/Markdown/MarkdownNodes.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/RawHtml.h"

namespace Platform {

namespace {

// The local file behind an image address, or nothing for network and relative addresses.
std::optional<QString> localImagePath(const QString& address) {
    if (address.startsWith(":/")) return address;
    const QUrl url(address);
    if (url.scheme() == "qrc") return ":" + url.path();
    if (url.scheme() == "file") return url.toLocalFile();
    if (url.scheme().isEmpty() && QFileInfo(address).isAbsolute()) return address;
    return std::nullopt;
}

// A packaged picture, or one from a regular file no larger than the limit: a FIFO or a device
// would block the reader, a huge file exhaust its memory.
QImage readImage(const QString& path) {
    if (path.startsWith(':')) return QImage(path);
    const auto bytes = readRegularFile(path, MarkdownInlines::maxImageBytes);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

}  // namespace

// The style of a run of inlines: the fonts and colours in effect, and the link it belongs to.
struct MarkdownInlines::Span {
    QFont font;
    TextStyle text;
    QTextCharFormat format;
    int linkStart = -1;
    QString url;
};

MarkdownInlines::MarkdownInlines(const MarkdownTheme& theme, const QFont& rootFont,
                                 const QPalette& palette, double pixelsPerPoint)
    : theme_(theme), rootFont_(rootFont), palette_(palette), pixelsPerPoint_(pixelsPerPoint) {
    rootFont_.setPointSizeF(pointSize(rootFont));
}

QTextCharFormat MarkdownInlines::charFormat(const QFont& font, const TextStyle& text) const {
    return span(font, text).format;
}

double MarkdownInlines::pointSize(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    return QFontInfo(font).pointSizeF();
}

QFont MarkdownInlines::styledFont(const QFont& base, const TextStyle& style) const {
    QFont font = base;
    if (style.monospaced) {
        if (*style.monospaced) {
            const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setFamilies(fixed.families().isEmpty() ? QStringList{fixed.family()}
                                                        : fixed.families());
            font.setStyleHint(QFont::Monospace);
        } else {
            font.setFamilies(rootFont_.families().isEmpty() ? QStringList{rootFont_.family()}
                                                            : rootFont_.families());
            font.setStyleHint(rootFont_.styleHint());
        }
    }
    if (style.fontSize)
        font.setPointSizeF(style.fontSize->resolve(pointSize(base), pointSize(rootFont_)));
    if (style.fontWeight) font.setWeight(*style.fontWeight);
    if (style.italic) font.setItalic(*style.italic);
    if (style.strikethrough) font.setStrikeOut(*style.strikethrough);
    if (style.underline) font.setUnderline(*style.underline);
    return font;
}

int MarkdownInlines::pixels(const RelativeSize& size, const QFont& font) const {
    return int(std::lround(size.resolve(pointSize(font), pointSize(rootFont_)) * pixelsPerPoint_));
}

QMargins MarkdownInlines::padding(const EdgeInsets& insets, const QFont& font) const {
    return {pixels(insets.leading, font), pixels(insets.top, font), pixels(insets.trailing, font),
            pixels(insets.bottom, font)};
}

MarkdownInlines::Span MarkdownInlines::span(const QFont& font, const TextStyle& text) const {
    Span made{font, text, {}, -1, {}};
    const auto resolved = [&](const std::optional<ThemeColor>& color) -> std::optional<QColor> {
        if (color) return color->resolve(palette_);
        return std::nullopt;
    };
    const std::optional<QColor> foreground = resolved(text.foregroundColor);
    const std::optional<QColor> background = resolved(text.backgroundColor);
    // Every run of text asks for one; setting a font's properties costs more than finding them.
    for (const CharFormat& known : charFormats_) {
        if (known.foreground == foreground && known.background == background &&
            known.font == font) {
            made.format = known.format;
            return made;
        }
    }
    made.format.setFont(font, QTextCharFormat::FontPropertiesAll);
    if (foreground) made.format.setForeground(*foreground);
    if (background) made.format.setBackground(*background);
    made.format = shared(made.format).toCharFormat();
    charFormats_.push_back({font, foreground, background, made.format});
    return made;
}

// A document keeps the formats it is given; thousands of blocks styled alike then share theirs.
QTextFormat MarkdownInlines::shared(const QTextFormat& format) const {
    for (const QTextFormat& known : formats_)
        if (known == format) return known;
    formats_.push_back(format);
    return format;
}

MarkdownInlines::Span MarkdownInlines::nested(const Span& outer, const TextStyle& style) const {
    return span(styledFont(outer.font, style), outer.text.overlaid(style));
}

void MarkdownInlines::append(QTextCursor& cursor, cmark_node* parent, const QFont& font,
                             const TextStyle& text) {
    // The iterator walks the inlines without recursing; spans nested past the limit take the
    // style of the deepest one kept, so hostile nesting costs neither stack nor memory.
    std::vector<Span> spans{span(font, text)};
    int unstyledDepth = 0;
    // A picture taller than the text stands on a line of its own: sharing one, Qt's layout
    // gives the line before it the picture's height as well, a blank gap.
    bool lineBreakPending = false;
    const auto insert = [&](QString text, const QTextCharFormat& format) {
        if (lineBreakPending) {
            lineBreakPending = false;
            qsizetype spaces = 0;
            while (spaces < text.size() && text[spaces] == ' ') ++spaces;
            text.remove(0, spaces);
            if (!text.startsWith(QChar::LineSeparator))
                cursor.insertText(QString(QChar::LineSeparator), format);
        }
        if (!text.isEmpty()) cursor.insertText(text, format);
    };
    // One edit block: the cursor then skips laying the block out again after every insertion.
    cursor.beginEditBlock();
    cmark_iter* iter = cmark_iter_new(parent);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (node == parent) continue;
        if (event == CMARK_EVENT_EXIT) {
            if (unstyledDepth > 0) {
                --unstyledDepth;
                continue;
            }
            const Span done = std::move(spans.back());
            spans.pop_back();
            if (done.linkStart >= 0) markLink(cursor, done.linkStart, done.url);
            continue;
        }
        const Span& current = spans.back();
        const auto enter = [&](Span inner) {
            if (spans.size() > size_t(maxNesting))
                ++unstyledDepth;
            else
                spans.push_back(std::move(inner));
        };
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
                insert(literal(node), current.format);
                break;
            case CMARK_NODE_SOFTBREAK:
                insert(" ", current.format);
                break;
            case CMARK_NODE_LINEBREAK:
                insert(QString(QChar::LineSeparator), current.format);
                break;
            case CMARK_NODE_CODE:
                insert(literal(node), nested(current, theme_.code).format);
                break;
            case CMARK_NODE_HTML_INLINE:
                // Tags are left out; one that the tag filter escapes shows as its text.
                if (isFilteredHtmlTag(literal(node)))
                    insert(literal(node), current.format);
                else if (isLineBreakHtmlTag(literal(node)))
                    insert(QString(QChar::LineSeparator), current.format);
                break;
            case CMARK_NODE_EMPH:
                enter(nested(current, theme_.emphasis));
                break;
            case CMARK_NODE_STRONG:
                enter(nested(current, theme_.strong));
                break;
            case CMARK_NODE_LINK: {
                Span link = nested(current, theme_.link);
                link.linkStart = cursor.position();
                link.url = QString::fromUtf8(cmark_node_get_url(node));
                enter(std::move(link));
                break;
            }
            case CMARK_NODE_IMAGE:
                switch (appendImage(cursor, node, current.font)) {
                    case ImagePlacement::onItsOwnLine:
                        lineBreakPending = true;
                        [[fallthrough]];
                    case ImagePlacement::inLine:
                        cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
                        break;
                    case ImagePlacement::none:
                        // Network images are never fetched: their description stands in.
                        enter(current);
                }
                break;
            default:
                enter(typeString(node) == "strikethrough" ? nested(current, theme_.strikethrough)
                                                          : current);
        }
    }
    cmark_iter_free(iter);
    cursor.endEditBlock();
}

// Marks the run from `start` to the cursor, nested emphasis included, as a link.
void MarkdownInlines::markLink(QTextCursor& cursor, int start, const QString& url) {
    QTextCursor range(cursor.document());
    range.setPosition(start);
    range.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorHref(url);
    range.mergeCharFormat(anchor);
}

MarkdownInlines::ImagePlacement MarkdownInlines::appendImage(QTextCursor& cursor, cmark_node* image,
                                                             const QFont& font) {
    const QString address = QString::fromUtf8(cmark_node_get_url(image));
    const auto path = localImagePath(address);
    if (!path) return ImagePlacement::none;
    const QImage picture = readImage(*path);
    if (picture.isNull()) return ImagePlacement::none;
    const bool ownLine = picture.height() > 2 * QFontMetrics(font).height();
    if (ownLine && cursor.positionInBlock() > 0 &&
        cursor.document()->characterAt(cursor.position() - 1) != QChar::LineSeparator)
        cursor.insertText(QString(QChar::LineSeparator));
    const QString name = QString("markdown-image-%1").arg(++imageCount_);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    format.setProperty(MarkdownTextBlock::naturalImageSize, QSizeF(picture.size()));
    cursor.insertImage(format);
    return ownLine ? ImagePlacement::onItsOwnLine : ImagePlacement::inLine;
}

}  // namespace Platform
