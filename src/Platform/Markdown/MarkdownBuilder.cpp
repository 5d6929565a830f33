/*
 * Turns Markdown into a tree of Qt widgets: the text is parsed with the GitHub extensions, and
 * each block node becomes a widget made by the method for its kind, with lists and quotes nesting
 * containers around stacks of their children. Every method returns a Block holding its widgets in
 * order, the spacings between them and the margins above and below, and blockRun collapses
 * neighbouring margins into those spacings. A Context carries the font, text style, nesting depth
 * and tightness down the tree. Long documents are first planned into parts of roughly
 * partCharacters of plain text, which a MarkdownLazyColumn builds one at a time through part().
 */
#include "Platform/Markdown/MarkdownBuilder.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <map>
#include <memory>

#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownIndentLayout.h"
#include "Platform/Markdown/MarkdownNodes.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/RawHtml.h"

namespace Platform {

namespace {

// Quotes and list items stop indenting where their text would get narrower than this, so that
// any depth of them keeps its text readable inside the view.
constexpr RelativeSize readableWidth = RelativeSize::em(12);

// A long document is built in parts of about this much text, each when it comes near the
// screen; a document of one part is built whole.
constexpr qsizetype partCharacters = 4096;

// Whether the first character with a strong direction in a node's text reads right to left.
bool startsRightToLeft(cmark_node* node) {
    std::optional<bool> rightToLeft;
    // Walks every descendant of the node in document order and stops at the first strongly
    // directed character.
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event;
         !rightToLeft && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* current = cmark_iter_get_node(iter);
        // Only entry events of nodes that carry a literal (text, code) hold characters.
        if (event != CMARK_EVENT_ENTER || !cmark_node_get_literal(current)) continue;
        for (const char32_t character : literal(current).toUcs4()) {
            const QChar::Direction direction = QChar::direction(character);
            // Digits, spaces and punctuation are not strongly directed and are skipped; L settles
            // left to right, while R and AL settle right to left.
            if (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL) {
                rightToLeft = direction != QChar::DirL;
                break;
            }
        }
    }
    cmark_iter_free(iter);
    // Text with no strongly directed character counts as left to right.
    return rightToLeft.value_or(false);
}

QWidget* stackOf(const MarkdownBlockRun& run) {
    auto* stack = new QWidget;
    // The name by which the accessibility factory recognises a stack and exposes it as a group.
    stack->setObjectName("blockStack");
    stackBlocks(stack, run);
    return stack;
}

}  // namespace

MarkdownBuilder::MarkdownBuilder(const MarkdownTheme& theme, const QFont& rootFont,
                                 const QPalette& palette, double pixelsPerPoint,
                                 std::function<void(const QUrl&)> onLink)
    : theme_(theme),
      palette_(palette),
      onLink_(std::move(onLink)),
      inlines_(theme, rootFont, palette, pixelsPerPoint),
      sharedDocument_(std::make_shared<MarkdownSharedDocument>()),
      scratch_(std::make_unique<QTextDocument>()) {
    // The scratch document is cleared and refilled for each text block, so no undo history is
    // kept.
    scratch_->setUndoRedoEnabled(false);
}

MarkdownBuilder::~MarkdownBuilder() = default;

QTextCursor MarkdownBuilder::blankDocument(const QFont& font) {
    scratch_->clear();
    scratch_->setDefaultFont(font);
    return QTextCursor(scratch_.get());
}

QWidget* MarkdownBuilder::build(const QString& markdown) {
    // Raw HTML stays in the tree as HTML nodes, which the builder shows as text.
    static constexpr std::array extensions{"table", "strikethrough", "autolink", "tagfilter",
                                           "tasklist"};
    document_ = parseCmark(markdown, CMARK_OPT_DEFAULT, extensions);
    root_.font = inlines_.styledFont(inlines_.rootFont(), theme_.text);
    root_.text = theme_.text;
    // A failed parse gets no plan, and so falls through to an empty stack below.
    std::vector<MarkdownLazyColumn::Part> planned = document_ ? parts() : decltype(planned){};
    // The lambda captures this: the column calls back into the builder whenever it builds a part,
    // so the builder has to live as long as the column.
    if (planned.size() > 1)
        return new MarkdownLazyColumn(
            std::move(planned), textMetrics(),
            [this](const MarkdownLazyColumn::Part& each) { return part(each); });
    // A document of one part, or of none, is built at once; an empty one becomes an empty stack.
    QWidget* content = document_ ? blockStack(document_.get(), root_).widgets.front() : stackOf({});
    // The name by which the accessibility factory exposes the document's root as a client area.
    content->setObjectName("markdownContent");
    return content;
}

std::vector<MarkdownLazyColumn::Part> MarkdownBuilder::parts() const {
    std::vector<MarkdownLazyColumn::Part> planned;
    for (cmark_node* child = cmark_node_first_child(document_.get()); child;
         child = cmark_node_next(child))
        plan(planned, child);
    return planned;
}

// Adds one top-level node to the plan. A list or table whose trimmed text exceeds partCharacters
// is split item by item, each part remembering its container and the index of its first item; any
// other node goes in whole. A new part starts once the last one has reached partCharacters, or
// when the container changes between consecutive entries.
void MarkdownBuilder::plan(std::vector<MarkdownLazyColumn::Part>& planned, cmark_node* node) const {
    // One walk of the node gives its text and, for a list or table, where each item's or
    // row's text ends in it: a table of 100,000 rows is walked once.
    const bool splittable = cmark_node_get_type(node) == CMARK_NODE_LIST || isTable(node);
    QString whole;
    std::vector<qsizetype> itemEnds;
    if (splittable)
        for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) {
            appendPlainText(whole, item);
            itemEnds.push_back(whole.size());
        }
    else
        appendPlainText(whole, node);
    const QStringView text = QStringView(whole).trimmed();
    // Example: a table whose rows hold 10 characters each, joined by newlines, closes a part after
    // 373 rows (373·10 + 372 = 4102 ≥ 4096).
    const bool split = splittable && text.size() > partCharacters;
    cmark_node* item = split ? cmark_node_first_child(node) : node;
    // For a node taken whole, the loop runs exactly once, with item set to the node itself.
    for (int index = 0; item; item = split ? cmark_node_next(item) : nullptr, ++index) {
        cmark_node* container = split ? node : nullptr;
        // A new part after a full one, and where a long list or table starts or ends.
        if (planned.empty() || planned.back().text.size() >= partCharacters ||
            planned.back().container != container) {
            // The part before ends where this one starts, a list's part with its list.
            if (!planned.empty())
                planned.back().end = !planned.back().container               ? node
                                     : planned.back().container == container ? item
                                                                             : nullptr;
            // The part starts at this item; its end is filled in only when the next part starts.
            planned.push_back({item, nullptr, {}, false, container, index});
        }
        MarkdownLazyColumn::Part& part = planned.back();
        if (!part.text.isEmpty()) part.text += '\n';
        if (split) {
            // itemEnds holds cumulative offsets into whole: with ends of 12 and 30, item 1 is the
            // slice from 12 to 30.
            const qsizetype start = index > 0 ? itemEnds[size_t(index) - 1] : 0;
            part.text +=
                QStringView(whole).sliced(start, itemEnds[size_t(index)] - start).trimmed();
        } else {
            part.text += text;
        }
        part.holdsLinks = part.holdsLinks || holdsLink(item);
    }
}

// Builds one planned part: a run of top-level blocks, or a slice of a table or of a list. A list
// slice is built one nesting level deeper, as block() would build the whole list; a table slice
// keeps the root context, as block() would.
MarkdownBuilder::Block MarkdownBuilder::part(const MarkdownLazyColumn::Part& part) {
    if (!part.container) return blockRun(part.first, part.end, root_);
    if (isTable(part.container)) return table(part.container, root_, part.firstItem, part.end);
    Context inner = root_;
    ++inner.nesting;
    return list(part.container, inner, part.firstItem, part.end);
}

// From the root font: the average character width, the line height plus any paragraph line
// spacing, and the paragraph's bottom margin, all in pixels.
MarkdownTextMetrics MarkdownBuilder::textMetrics() const {
    const QFont& font = root_.font;
    const QFontMetricsF metrics(font);
    const int spacing =
        theme_.paragraph.lineSpacing ? inlines_.pixels(*theme_.paragraph.lineSpacing, font) : 0;
    return {metrics.averageCharWidth(), int(std::ceil(metrics.height())) + spacing,
            inlines_.pixels(theme_.paragraph.marginBottom, font)};
}

MarkdownBuilder::Block MarkdownBuilder::blockRun(cmark_node* first, cmark_node* end,
                                                 const Context& context) {
    Block run{{}, {}, 0, 0};
    for (cmark_node* child = first; child != end; child = cmark_node_next(child)) {
        const auto made = block(child, context);
        // A node that makes no widget (an unknown type, HTML with no visible text) leaves no
        // spacing behind.
        if (!made) continue;
        // Margins collapse: the larger of the two applies between neighbours; a tight list
        // keeps its items' paragraphs together.
        if (!run.widgets.empty())
            run.spacings.push_back(context.tight ? 0 : std::max(run.marginBottom, made->marginTop));
        else
            run.marginTop = made->marginTop;
        // A block may bring several widgets, a list its rows among them, together with the
        // spacings between those widgets.
        run.widgets.insert(run.widgets.end(), made->widgets.begin(), made->widgets.end());
        run.spacings.insert(run.spacings.end(), made->spacings.begin(), made->spacings.end());
        run.marginBottom = made->marginBottom;
    }
    // In a tight list the run has no outer margins either, so the list's own item margins decide
    // the spacing.
    if (context.tight) run.marginTop = run.marginBottom = 0;
    return run;
}

MarkdownBuilder::Block MarkdownBuilder::blockStack(cmark_node* parent, const Context& context,
                                                   Lone lone) {
    Block run = blockRun(cmark_node_first_child(parent), nullptr, context);
    // A lone block needs no stack around it: documents hold thousands of list items.
    if (lone == Lone::itself && run.widgets.size() == 1) return run;
    // The stacked widget carries the run's outer margins outward for its parent to collapse.
    return {{stackOf(run)}, {}, run.marginTop, run.marginBottom};
}

std::optional<MarkdownBuilder::Block> MarkdownBuilder::block(cmark_node* node,
                                                             const Context& context) {
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_LIST || type == CMARK_NODE_BLOCK_QUOTE) {
        // Beyond maxNesting, a list or quote becomes one paragraph of its plain text, which bounds
        // how deeply widgets nest.
        if (context.nesting >= maxNesting) return flattened(node, context);
        Context inner = context;
        ++inner.nesting;
        return type == CMARK_NODE_LIST ? list(node, inner) : blockquote(node, inner);
    }
    switch (type) {
        case CMARK_NODE_PARAGRAPH:
            return textBlock("paragraph", node, context, theme_.paragraph);
        case CMARK_NODE_HEADING: {
            // Clamped, so any level the parser reports maps onto one of the six heading styles.
            const int level = std::clamp(cmark_node_get_heading_level(node), 1, 6);
            return textBlock("heading" + QString::number(level), node, context,
                             theme_.heading(level));
        }
        case CMARK_NODE_CODE_BLOCK:
            return codeBlock(node, context);
        case CMARK_NODE_THEMATIC_BREAK:
            return thematicBreak(context);
        case CMARK_NODE_HTML_BLOCK:
            return htmlBlock(node, context);
        default:
            break;
    }
    // Tables are an extension node, so they are recognised after the core types have been tried.
    if (isTable(node)) return table(node, context);
    return std::nullopt;
}

MarkdownBuilder::Block MarkdownBuilder::flattened(cmark_node* node, const Context& context) {
    return plainParagraph(plainTextOf(node), context);
}

// Raw HTML is not rendered as HTML: its visible text shows as a paragraph.
std::optional<MarkdownBuilder::Block> MarkdownBuilder::htmlBlock(cmark_node* node,
                                                                 const Context& context) {
    const QString text = rawHtmlText(literal(node));
    // HTML with nothing visible yields no block at all.
    if (text.isEmpty()) return std::nullopt;
    // Line separators keep the HTML's lines apart inside one paragraph instead of starting new
    // text blocks.
    return plainParagraph(QString(text).replace('\n', QChar::LineSeparator), context);
}

MarkdownBuilder::Block MarkdownBuilder::plainParagraph(const QString& text,
                                                       const Context& context) {
    const BlockStyle& style = theme_.paragraph;
    const Context inner = enter(context, style.text);
    MarkdownTextBlock* widget = newTextBlock("paragraph", inner, style);
    // The text is written into the scratch document and then handed to the widget with setContent.
    blankDocument(inner.font).insertText(text, inlines_.charFormat(inner.font, inner.text));
    widget->setContent(*scratch_);
    return {{widget},
            {},
            inlines_.pixels(style.marginTop, inner.font),
            inlines_.pixels(style.marginBottom, inner.font)};
}

MarkdownBuilder::Context MarkdownBuilder::enter(const Context& context,
                                                const TextStyle& style) const {
    Context inner = context;
    inner.font = inlines_.styledFont(context.font, style);
    inner.text = context.text.overlaid(style);
    return inner;
}

MarkdownTextBlock* MarkdownBuilder::newTextBlock(const QString& kind, const Context& context,
                                                 const BlockStyle& style) {
    auto* widget = new MarkdownTextBlock(kind, sharedDocument_);
    widget->setFont(context.font);
    widget->setContentsMargins(inlines_.padding(style.padding, context.font));
    if (style.background) widget->setBackground(style.background);
    QObject::connect(widget, &MarkdownTextBlock::linkActivated, widget,
                     [onLink = onLink_](const QUrl& url) { onLink(url); });
    return widget;
}

MarkdownBuilder::Block MarkdownBuilder::textBlock(const QString& kind, cmark_node* node,
                                                  const Context& context, const BlockStyle& style,
                                                  Qt::Alignment alignment, bool keepsWordsWhole) {
    const Context inner = enter(context, style.text);
    MarkdownTextBlock* widget = newTextBlock(kind, inner, style);
    // Everything that shapes the text is set before it is laid out for the first time.
    widget->setKeepsWordsWhole(keepsWordsWhole);
    QTextCursor cursor = blankDocument(inner.font);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    if (style.lineSpacing)
        format.setLineHeight(inlines_.pixels(*style.lineSpacing, inner.font),
                             QTextBlockFormat::LineDistanceHeight);
    // Set before the inline content is appended, so every text block that append creates starts
    // from this format.
    cursor.setBlockFormat(inlines_.shared(format).toBlockFormat());
    inlines_.append(cursor, node, inner.font, inner.text);
    widget->setContent(*scratch_);
    return {{widget},
            {},
            inlines_.pixels(style.marginTop, inner.font),
            inlines_.pixels(style.marginBottom, inner.font)};
}

MarkdownBuilder::Block MarkdownBuilder::list(cmark_node* node, const Context& context,
                                             int firstIndex, cmark_node* end) {
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const int start = cmark_node_get_list_start(node);
    const bool parenthesis = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM;
    static const QStringList bullets{"•", "◦", "▪"};

    Context items = enter(context, theme_.list.text);
    // A tight list's items carry no margins between their paragraphs (see blockRun).
    items.tight = cmark_node_get_list_tight(node) != 0;
    items.listDepth = context.listDepth + 1;
    const QFontMetrics metrics(items.font);

    std::vector<cmark_node*> children;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item))
        children.push_back(item);
    QStringList markers;
    // Every marker's place is as wide as the widest marker, at least 1.2 em, so all the items'
    // text lines up: in a list of 100 items, "100." sets the width.
    int markerWidth = inlines_.pixels(RelativeSize::em(1.2), items.font);
    // Markers are measured for all items even when only a part is built, so each part's indent
    // matches the others'.
    for (size_t i = 0; i < children.size(); ++i) {
        // Ordered items count up from the list's start: a list starting at 3 shows "3.", "4.", and
        // so on. Bullets go by depth: "•" at the top level, "◦" one level in, "▪" at every deeper
        // level.
        const QString marker = ordered ? QString::number(start + int(i)) + (parenthesis ? ")" : ".")
                                       : bullets[std::min(context.listDepth, 2)];
        markers << marker;
        markerWidth = std::max(markerWidth, metrics.horizontalAdvance(marker));
    }

    std::vector<QWidget*> rows;
    std::vector<int> spacings;
    int firstTop = 0;
    int previousBottom = 0;
    // A part builds its items from firstIndex up to, but not including, the item that starts the
    // next part.
    for (size_t i = size_t(firstIndex); i < children.size() && children[i] != end; ++i) {
        cmark_node* item = children[i];
        const Context inner = enter(items, theme_.listItem.text);
        auto* row = new MarkdownContainer("listItem");
        // The marker stands on the side the item's text starts.
        if (startsRightToLeft(item)) row->setLayoutDirection(Qt::RightToLeft);
        // Only the list's real first item counts, not the first item of a later part.
        row->setStartsList(i == 0);

        // The marker sits beside the first line of the item's text.
        QLayoutItem* marker = nullptr;
        int placeWidth = markerWidth;
        if (typeString(item) == "tasklist") {
            auto* box = new MarkdownTaskBox(
                cmark_gfm_extensions_get_tasklist_item_checked(item),
                QSize(markerWidth, std::max(QFontMetrics(inner.font).height(), 1)));
            // Styles fill the box with the base colour, as dark as the window in a dark palette;
            // a tint of the text colour there makes it stand out as it does in a light one.
            if (palette_.color(QPalette::Base).lightness() <
                palette_.color(QPalette::Text).lightness()) {
                QPalette tinted = palette_;
                tinted.setColor(QPalette::Base,
                                ThemeColor::palette(QPalette::Text, 0.2).resolve(palette_));
                box->setPalette(tinted);
            }
            // The box's hint is already at least as wide as the style's check box, so it may be
            // wider than the markers.
            placeWidth = box->sizeHint().width();
            marker = new QWidgetItem(box);
            marker->setAlignment(Qt::AlignRight | Qt::AlignTop);
        } else {
            // A zero-height spacer only reserves the marker's width; the container paints the
            // marker text into its geometry.
            marker = new QSpacerItem(markerWidth, 0);
            row->setMarker(markers[int(i)], inner.font, marker);
        }
        const int gap = inlines_.pixels(RelativeSize::em(0.4), inner.font);
        QMargins indent = inlines_.padding(theme_.listItem.padding, inner.font);
        // Example: with no padding, a 20-pixel place and a 6-pixel gap, the item's text starts 26
        // pixels in.
        indent.setLeft(indent.left() + placeWidth + gap);
        auto* layout = installLayout<MarkdownIndentLayout>(
            row, indent, inlines_.pixels(readableWidth, inner.font));
        layout->setMarker(marker, gap);
        // Lone::itself, so an item that holds a single block gets no extra stack around it.
        const Block content = blockStack(item, inner, Lone::itself);
        layout->addWidget(content.widgets.front());

        const int top =
            std::max(inlines_.pixels(theme_.listItem.marginTop, inner.font), content.marginTop);
        // Margins between items collapse as they do in blockRun: the larger of the two applies.
        if (!rows.empty()) spacings.push_back(std::max(previousBottom, top));
        if (rows.empty()) firstTop = top;
        rows.push_back(row);
        previousBottom = std::max(inlines_.pixels(theme_.listItem.marginBottom, inner.font),
                                  content.marginBottom);
    }
    // A part of a list meets the next part as one item meets the next.
    const bool endsList = end == nullptr;
    // The first part of a list takes the list's top margin, a later part its first item's top
    // margin; only the part that ends the list takes the list's bottom margin, so that parts meet
    // as neighbouring items do.
    return {rows, spacings,
            firstIndex == 0 ? inlines_.pixels(theme_.list.marginTop, items.font) : firstTop,
            endsList ? inlines_.pixels(theme_.list.marginBottom, items.font) : previousBottom};
}

MarkdownBuilder::Block MarkdownBuilder::blockquote(cmark_node* node, const Context& context) {
    const BlockStyle& style = theme_.blockquote;
    const Context inner = enter(context, style.text);
    auto* container = new MarkdownContainer("blockquote");
    if (style.background) container->setBackground(style.background->resolve(palette_));
    const int barWidth =
        style.leadingBar ? std::max(inlines_.pixels(RelativeSize::em(0.2), inner.font), 2) : 0;
    if (style.leadingBar) container->setLeadingBar(style.leadingBar->resolve(palette_), barWidth);
    QMargins margins = inlines_.padding(style.padding, inner.font);
    // The text starts past the bar as well as past the padding.
    margins.setLeft(margins.left() + barWidth);
    auto* layout = installLayout<MarkdownIndentLayout>(container, margins,
                                                       inlines_.pixels(readableWidth, inner.font));
    const Block content = blockStack(node, inner, Lone::itself);
    layout->addWidget(content.widgets.front());
    return {{container},
            {},
            std::max(inlines_.pixels(style.marginTop, inner.font), content.marginTop),
            std::max(inlines_.pixels(style.marginBottom, inner.font), content.marginBottom)};
}

MarkdownBuilder::Block MarkdownBuilder::codeBlock(cmark_node* node, const Context& context) {
    const BlockStyle& style = theme_.codeBlock;
    const Context inner = enter(context, style.text);
    MarkdownTextBlock* text = newTextBlock("codeBlock", inner, style);
    QString code = literal(node);
    // Drops the final newline the parser leaves at the end of a code block's literal, which would
    // otherwise show as an empty last line.
    if (code.endsWith('\n')) code.chop(1);
    QTextCursor cursor = blankDocument(inner.font);
    QTextBlockFormat format;
    if (style.lineSpacing)
        format.setLineHeight(inlines_.pixels(*style.lineSpacing, inner.font),
                             QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(format);
    QTextCharFormat characters;
    characters.setFont(inner.font, QTextCharFormat::FontPropertiesAll);
    if (inner.text.foregroundColor)
        characters.setForeground(inner.text.foregroundColor->resolve(palette_));
    // One text block per line, so the line spacing applies between all of them.
    const QStringList lines = code.split('\n');
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line after the first starts a new text block with the same block and character
        // formats.
        if (i > 0) cursor.insertBlock(format, characters);
        cursor.insertText(lines[i], characters);
    }
    cursor.endEditBlock();
    // A code block that scrolls sideways is not wrapped; otherwise its lines wrap at the view's
    // width.
    text->setWrapping(!style.scrollsHorizontally);
    text->setContent(*scratch_);
    QWidget* widget = text;
    if (style.scrollsHorizontally)
        widget = new MarkdownHorizontalScroll(text, MarkdownHorizontalScroll::Width::fill);
    return {{widget},
            {},
            inlines_.pixels(style.marginTop, inner.font),
            inlines_.pixels(style.marginBottom, inner.font)};
}

MarkdownBuilder::Block MarkdownBuilder::table(cmark_node* node, const Context& context,
                                              int firstRow, cmark_node* end) {
    const Context inner = enter(context, theme_.table.text);
    // One character per column: 'c' centres, 'r' aligns right and anything else leaves the column
    // left-aligned. Columns beyond the count reported are left-aligned as well.
    const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
    const int columns = cmark_gfm_extensions_get_table_columns(node);
    const QColor border = theme_.tableBorder ? theme_.tableBorder->resolve(palette_) : QColor();
    // Copies the theme's row callback and the palette, so the table does not depend on the
    // builder; rows the callback gives no colour have no background.
    auto rowBackground = [background = theme_.tableRowBackground,
                          palette = palette_](int row) -> std::optional<QColor> {
        if (!background) return std::nullopt;
        if (const auto color = background(row)) return color->resolve(palette);
        return std::nullopt;
    };
    // The parts of a long table share their columns' widths, so that they line up.
    const bool whole = firstRow == 0 && !end;
    // A whole table gets columns of its own. The parts of a split table find the widths through a
    // weak pointer keyed by the table node: the first part built creates them and later parts
    // share them for as long as any part's table still holds them.
    std::shared_ptr<MarkdownTableColumns> widths = whole ? nullptr : tableColumns_[node].lock();
    if (!widths) widths = std::make_shared<MarkdownTableColumns>();
    if (!whole) tableColumns_[node] = widths;
    auto* grid = new MarkdownTable(border, rowBackground, widths, firstRow);

    cmark_node* tableRow = cmark_node_first_child(node);
    // Skips the rows that earlier parts show.
    for (int row = 0; tableRow && row < firstRow; ++row) tableRow = cmark_node_next(tableRow);
    for (int row = firstRow; tableRow != end; tableRow = cmark_node_next(tableRow), ++row) {
        int column = 0;
        for (cmark_node* cell = cmark_node_first_child(tableRow); cell;
             cell = cmark_node_next(cell), ++column) {
            const BlockStyle style =
                theme_.tableCell ? theme_.tableCell(row, column) : BlockStyle{};
            Qt::Alignment alignment = Qt::AlignLeft;
            if (alignments && column < columns) {
                if (alignments[column] == 'c') alignment = Qt::AlignHCenter;
                if (alignments[column] == 'r') alignment = Qt::AlignRight;
            }
            // Cells keep their words whole: the table scrolls sideways rather than split them.
            Block made = textBlock("tableCell", cell, inner, style, alignment, true);
            // The grid counts rows from its own first row, while styles and backgrounds use the
            // absolute row.
            grid->addCell(row - firstRow, column, made.widgets.front());
        }
    }
    // The table keeps its natural width when there is room, shrinks its columns otherwise, and
    // scrolls sideways when even its widest words do not fit. Its parts meet without a gap.
    auto* scroll = new MarkdownHorizontalScroll(grid, MarkdownHorizontalScroll::Width::natural);
    return {{scroll},
            {},
            firstRow == 0 ? inlines_.pixels(theme_.table.marginTop, inner.font) : 0,
            end ? 0 : inlines_.pixels(theme_.table.marginBottom, inner.font)};
}

MarkdownBuilder::Block MarkdownBuilder::thematicBreak(const Context& context) {
    const BlockStyle& style = theme_.thematicBreak;
    const Context inner = enter(context, style.text);
    auto* divider = new MarkdownDivider(theme_.dividerColor.resolve(palette_));
    return {{divider},
            {},
            inlines_.pixels(style.marginTop, inner.font),
            inlines_.pixels(style.marginBottom, inner.font)};
}

}  // namespace Platform
