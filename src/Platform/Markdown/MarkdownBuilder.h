#pragma once

#include <QFont>
#include <QPalette>
#include <QTextFormat>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Markdown/CmarkDocument.h"
#include "Platform/Markdown/MarkdownInlines.h"
#include "Platform/Markdown/MarkdownLazyColumn.h"
#include "Platform/Markdown/MarkdownTheme.h"

struct cmark_node;
class QTextCursor;
class QTextDocument;

namespace Platform {

class MarkdownTableColumns;
class MarkdownTextBlock;
struct MarkdownSharedDocument;

// Parses Markdown with cmark-gfm and builds the block widgets of a MarkdownView.
class MarkdownBuilder {
public:
    MarkdownBuilder(const MarkdownTheme& theme, const QFont& rootFont, const QPalette& palette,
                    double pixelsPerPoint, std::function<void(const QUrl&)> onLink);
    ~MarkdownBuilder();

    // The widget of the whole document: its blocks stacked top to bottom. A long document's
    // blocks are built as they come near the screen, by this builder, which must outlive them.
    QWidget* build(const QString& markdown);

private:
    struct Context {
        QFont font;
        TextStyle text;  // inherited colours and decorations
        bool tight = false;
        int listDepth = 0;
        int nesting = 0;  // quotes and lists around this block
    };
    // One widget, or a run of them (a list's items) that the enclosing stack takes in as its
    // own: a widget around every list would add thousands to long documents.
    using Block = MarkdownBlockRun;

    // The blocks of a container, as one widget; its margins are the first block's top and the
    // last one's bottom margin, which the container passes on to its neighbours.
    // Whether a container holding one block is that block itself or a stack around it.
    enum class Lone { stacked, itself };
    // The blocks from `first` up to `end` (nullptr: the last sibling), unstacked.
    Block blockRun(cmark_node* first, cmark_node* end, const Context& context);
    Block blockStack(cmark_node* parent, const Context& context, Lone lone = Lone::stacked);
    std::optional<Block> block(cmark_node* node, const Context& context);
    Block flattened(cmark_node* node, const Context& context);
    std::optional<Block> htmlBlock(cmark_node* node, const Context& context);
    Block plainParagraph(const QString& text, const Context& context);
    Block textBlock(const QString& kind, cmark_node* node, const Context& context,
                    const BlockStyle& style, Qt::Alignment alignment = Qt::AlignLeft,
                    bool keepsWordsWhole = false);
    // A list, or its items from the one at `firstIndex` up to `end` (nullptr: the last).
    Block list(cmark_node* node, const Context& context, int firstIndex = 0,
               cmark_node* end = nullptr);
    // A part of a long document.
    Block part(const MarkdownLazyColumn::Part& part);
    // Adds a top-level node to the parts, a long list item by item, a long table row by row.
    void plan(std::vector<MarkdownLazyColumn::Part>& parts, cmark_node* node) const;
    Block blockquote(cmark_node* node, const Context& context);
    Block codeBlock(cmark_node* node, const Context& context);
    // A table, or its rows from the one at `firstRow` up to `end` (nullptr: the last).
    Block table(cmark_node* node, const Context& context, int firstRow = 0,
                cmark_node* end = nullptr);
    Block thematicBreak(const Context& context);

    MarkdownTextBlock* newTextBlock(const QString& kind, const Context& context,
                                    const BlockStyle& style);
    // A cursor in the empty document the next text block is written in.
    QTextCursor blankDocument(const QFont& font);

    Context enter(const Context& context, const TextStyle& style) const;
    // The document's top-level blocks in parts of about the same amount of text.
    std::vector<MarkdownLazyColumn::Part> parts() const;
    MarkdownTextMetrics textMetrics() const;

    MarkdownTheme theme_;
    QPalette palette_;
    std::function<void(const QUrl&)> onLink_;
    MarkdownInlines inlines_;
    std::shared_ptr<MarkdownSharedDocument> sharedDocument_;
    // Every text block is written here before it takes its content: one document for all
    // blocks costs less than one for each.
    std::unique_ptr<QTextDocument> scratch_;
    CmarkDocument document_;
    // The columns of the long tables whose parts are built.
    std::map<cmark_node*, std::weak_ptr<MarkdownTableColumns>> tableColumns_;
    Context root_;
};

}  // namespace Platform
