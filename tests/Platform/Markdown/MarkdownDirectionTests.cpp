/*
 * Checks that a list item's marker is drawn on the side where its text begins, following the
 * direction of the text itself as well as the view's. Each case lays out one item and counts ink
 * in the strips left and right of its paragraph.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownBlocks.h"

namespace {

using namespace MarkdownTesting;

// A list item's marker stands on the side its text starts: right of right-to-left text even
// in a left-to-right view.
TEST_F(MarkdownViewTest, ListMarkersStandWhereTheirItemsTextStarts) {
    // The view's direction and the side the marker should take for each item's text.
    const struct {
        const char* name;
        Qt::LayoutDirection view;
        QString markdown;
        bool markerOnTheRight;
    } cases[] = {
        {"Latin text", Qt::LeftToRight, "- first item\n", false},
        {"Hebrew text", Qt::LeftToRight, "- פריט ראשון\n", true},
        {"numbered Arabic text", Qt::LeftToRight, "1. العنصر الأول\n", true},
        {"Arabic text in a right-to-left view", Qt::RightToLeft, "- العنصر الأول\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_unique<MarkdownView>();
        view->setLayoutDirection(c.view);
        QFont font("DejaVu Sans");
        font.setPointSizeF(rootPoints);
        view->setFont(font);
        view->setMarkdown(c.markdown);
        // Sized to its own height at 400 px, so the whole item is laid out and drawn.
        view->resize(400, view->heightForWidth(400));
        view->show();
        QApplication::processEvents();

        auto* item = view->findChild<Platform::MarkdownContainer*>("listItem");
        ASSERT_NE(item, nullptr);
        MarkdownTextBlock* text = block(*view, "paragraph");
        ASSERT_NE(text, nullptr);
        // The paragraph's place in the item's coordinates; the strips beside it, at the same
        // height, are the only places a marker could stand.
        const QRect textRect(text->mapTo(item, QPoint()), text->size());
        const QRect left(0, textRect.top(), textRect.left(), textRect.height());
        const QRect right(textRect.right() + 1, textRect.top(),
                          item->width() - textRect.right() - 1, textRect.height());
        const QImage drawn = item->grab().toImage();
        const QColor background = view->palette().color(QPalette::Window);
        // More than five inked pixels on the expected side and none on the other, so the marker is
        // drawn on one side only.
        EXPECT_GT(inkIn(drawn, c.markerOnTheRight ? right : left, background), 5);
        EXPECT_EQ(inkIn(drawn, c.markerOnTheRight ? left : right, background), 0);
    }
}

}  // namespace
