/*
 * Builds nested Markdown for tests and measures how a rendered Markdown view fits its viewport.
 * nestedMarkdown writes one list line per level, indented two spaces deeper each time, then
 * optionally a quote and a table inside the deepest item. overhang and unreadableTextBlocks only
 * inspect the view's child widgets, so they are meaningful only after the view has been laid out.
 */
#include "support/gui/NestedMarkdown.h"

#include <QWidget>
#include <algorithm>

#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownTextBlock.h"

namespace TestSupport {

const char* nestingName(Nesting nesting) {
    switch (nesting) {
        case Nesting::list:
            return "list";
        case Nesting::quoteInList:
            return "quote in list";
        case Nesting::tableInQuoteInList:
            return "table in quote in list";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

QString nestedMarkdown(int depth, Nesting nesting) {
    const QString words = " of words that wrap at every width the notes are shown at";
    // The quote takes one of the depth levels, so depth 3 with quoteInList gives two list levels
    // and a quote.
    const int lists = nesting == Nesting::list ? depth : depth - 1;
    QString markdown;
    for (int level = 0; level < lists; ++level)
        markdown +=
            QString(2 * level, ' ') + "- Level " + QString::number(level + 1) + words + "\n";
    if (nesting == Nesting::list) return markdown;
    // The deepest item's content starts where its text does.
    const QString quote = QString(2 * lists, ' ') + "> ";
    markdown += quote + "A quote" + words + "\n";
    if (nesting == Nesting::tableInQuoteInList)
        markdown += quote + "\n" + quote + "| Change |\n" + quote + "| --- |\n" + quote +
                    "| Lists keep their text readable" + words + " |\n";
    return markdown;
}

int overhang(const QWidget& viewport, const QWidget& view) {
    // Starts from the view's own right edge in viewport coordinates.
    int reach = view.mapTo(&viewport, QPoint(view.width(), 0)).x();
    for (QWidget* each : view.findChildren<QWidget*>()) {
        bool scrolled = false;
        // A child under a sideways scroll block is skipped; only the scroll block itself counts.
        for (QWidget* up = each->parentWidget(); up && up != &view; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<Platform::MarkdownHorizontalScroll*>(up);
        if (!scrolled)
            reach = std::max(reach, each->mapTo(&viewport, QPoint(each->width(), 0)).x());
    }
    return std::max(0, reach - viewport.width());
}

std::string unreadableTextBlocks(const QWidget& view) {
    QString narrow;
    for (const auto* text : view.findChildren<Platform::MarkdownTextBlock*>())
        if (text->width() < text->fontMetrics().averageCharWidth() * readableCharacters)
            narrow += QString("%1 px: %2\n").arg(text->width()).arg(text->plainText().left(30));
    return narrow.toStdString();
}

}  // namespace TestSupport
