#pragma once

#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QTextFormat>
#include <optional>
#include <vector>

#include "Platform/Markdown/MarkdownTheme.h"

struct cmark_node;
class QTextCursor;

namespace Platform {

// Styles the text of Markdown blocks: resolves the theme's fonts and sizes, and writes a
// block's inlines (emphasis, code spans, links, pictures, raw HTML's text) into a document.
class MarkdownInlines {
public:
    MarkdownInlines(const MarkdownTheme& theme, const QFont& rootFont, const QPalette& palette,
                    double pixelsPerPoint);

    // Pictures are read from files no larger than this; larger ones show their description.
    static constexpr qint64 maxImageBytes = 16 * 1024 * 1024;

    // A font's size in points, whether it was given in points or pixels.
    static double pointSize(const QFont& font);

    // The root font, its size in points.
    const QFont& rootFont() const { return rootFont_; }
    QFont styledFont(const QFont& base, const TextStyle& style) const;
    int pixels(const RelativeSize& size, const QFont& font) const;
    QMargins padding(const EdgeInsets& insets, const QFont& font) const;
    // The format of plain text in a font and text style.
    QTextCharFormat charFormat(const QFont& font, const TextStyle& text) const;
    // An equal format written before, so that blocks styled alike share theirs.
    QTextFormat shared(const QTextFormat& format) const;

    // Writes the inlines below `parent` at the cursor.
    void append(QTextCursor& cursor, cmark_node* parent, const QFont& font, const TextStyle& text);

private:
    struct Span;
    Span span(const QFont& font, const TextStyle& text) const;
    Span nested(const Span& outer, const TextStyle& style) const;
    static void markLink(QTextCursor& cursor, int start, const QString& url);
    // Inserts a local image: one taller than two lines of text on a line of its own.
    enum class ImagePlacement { none, inLine, onItsOwnLine };
    ImagePlacement appendImage(QTextCursor& cursor, cmark_node* image, const QFont& font);

    MarkdownTheme theme_;
    QFont rootFont_;
    QPalette palette_;
    double pixelsPerPoint_;
    int imageCount_ = 0;
    mutable std::vector<QTextFormat> formats_;
    struct CharFormat {
        QFont font;
        std::optional<QColor> foreground;
        std::optional<QColor> background;
        QTextCharFormat format;
    };
    mutable std::vector<CharFormat> charFormats_;
};

}  // namespace Platform
