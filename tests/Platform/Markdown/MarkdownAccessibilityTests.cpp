#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownView.h"
#include "support/gui/KeyboardAccess.h"

namespace {

using namespace MarkdownTesting;
using TestSupport::accessibleOutline;
using TestSupport::findAccessible;

// A screen reader meets each block with the role that says what it is, a heading with its level,
// and each link as an element of its own inside its text.
TEST_F(MarkdownViewTest, BlocksHaveTheRolesOfWhatTheyAre) {
    const auto view = show(
        "# Title\n\n"
        "Read [the guide](https://example.com/guide) or [the notes](https://example.com/notes).\n\n"
        "### Steps\n\n"
        "1. First\n2. Second\n   - Nested\n\n"
        "- Another list\n\n"
        "> Quoted\n\n"
        "```\ncode\n```\n");
    EXPECT_EQ(accessibleOutline(view.get()),
              "heading 1 \"Title\"\n"
              "paragraph \"Read the guide or the notes.\"\n"
              "  link \"the guide\"\n"
              "  link \"the notes\"\n"
              "heading 3 \"Steps\"\n"
              "list\n"
              "  list item \"1.\"\n"
              "    paragraph \"First\"\n"
              "  list item \"2.\"\n"
              "    paragraph \"Second\"\n"
              "    list\n"
              "      list item \"◦\"\n"
              "        paragraph \"Nested\"\n"
              "list\n"
              "  list item \"•\"\n"
              "    paragraph \"Another list\"\n"
              "grouping\n"
              "  paragraph \"Quoted\"\n"
              "paragraph \"code\"");
}

TEST_F(MarkdownViewTest, TablesAreTablesOfCellsUnderTheirColumnHeaders) {
    const auto view = show("| Key | Code |\n| --- | ---: |\n| Tab | 48 |\n| Return | 36 |\n");
    EXPECT_EQ(accessibleOutline(view.get()),
              "table\n"
              "  column header \"Key\"\n"
              "  column header \"Code\"\n"
              "  cell \"Tab\"\n"
              "  cell \"48\"\n"
              "  cell \"Return\"\n"
              "  cell \"36\"");
    QAccessibleInterface* table = findAccessible(view.get(), QAccessible::Table, "");
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 2);
    QAccessibleInterface* cell = grid->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "36");
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rowIndex(), 2);
    EXPECT_EQ(place->columnIndex(), 1);
    EXPECT_EQ(place->table(), table);
    const auto headers = place->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), "Code");
    EXPECT_EQ(grid->cellAt(3, 0), nullptr);
}

// Every cell, found by its row and column or by its index, says the same place; short and long
// rows included.
TEST_F(MarkdownViewTest, EachCellKnowsItsPlaceInItsTable) {
    struct Case {
        const char* markdown;
        int rows;
        int columns;
        std::vector<QString> names;  // in reading order
    };
    const Case cases[] = {
        {"| a | b |\n| - | - |\n| c | d |\n", 2, 2, {"a", "b", "c", "d"}},
        {"| a | b | c |\n| - | - | - |\n| d |\n| e | f | g | h |\n",
         3,
         3,
         {"a", "b", "c", "d", "", "", "e", "f", "g"}},
        {"| only |\n| --- |\n", 1, 1, {"only"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.markdown);
        const auto view = show(each.markdown);
        QAccessibleInterface* table = findAccessible(view.get(), QAccessible::Table, "");
        ASSERT_NE(table, nullptr);
        QAccessibleTableInterface* grid = table->tableInterface();
        EXPECT_EQ(grid->rowCount(), each.rows);
        EXPECT_EQ(grid->columnCount(), each.columns);
        EXPECT_EQ(table->childCount(), int(each.names.size()));
        for (int index = 0; index < int(each.names.size()); ++index) {
            QAccessibleInterface* cell = table->child(index);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), each.names[size_t(index)]);
            EXPECT_EQ(table->indexOfChild(cell), index);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(grid->cellAt(place->rowIndex(), place->columnIndex()), cell);
            EXPECT_EQ(place->rowIndex() * each.columns + place->columnIndex(), index);
        }
        EXPECT_EQ(table->child(int(each.names.size())), nullptr);
        EXPECT_EQ(table->child(-1), nullptr);
        EXPECT_EQ(table->indexOfChild(QAccessible::queryAccessibleInterface(view.get())), -1);
    }
}

// A link's place is counted in its paragraph's text as written, which is what assistive
// technology reads, whatever the view puts into the text to lay it out.
// A task's check box shows whether the task is done and offers nothing that changes it:
// no action for assistive technology, and neither a click nor Space turns it.
TEST_F(MarkdownViewTest, TaskBoxesShowTheirStateAndCannotBeChanged) {
    const auto view = show("- [x] Shipped\n- [ ] Planned\n");
    for (const auto& [name, done] : {std::pair{"Done", true}, std::pair{"Not done", false}}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* box = findAccessible(view.get(), QAccessible::CheckBox, name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->state().checkable);
        EXPECT_TRUE(box->state().readOnly);
        EXPECT_EQ(bool(box->state().checked), done);
        if (QAccessibleActionInterface* actions = box->actionInterface()) {
            const QStringList names = actions->actionNames();
            EXPECT_FALSE(names.contains(QAccessibleActionInterface::toggleAction()));
            EXPECT_FALSE(names.contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::toggleAction());
            actions->doAction(QAccessibleActionInterface::pressAction());
        }
        auto* widget = qobject_cast<QWidget*>(box->object());
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::keyClick(widget, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(bool(box->state().checked), done);
        EXPECT_EQ(box->text(QAccessible::Name), name);
    }
}

TEST_F(MarkdownViewTest, LinkPlacesCountTheTextAsWritten) {
    struct Case {
        const char* name;
        QString markdown;
        QString anchor;
    };
    const std::vector<Case> cases{
        {"emoji before", QString::fromUtf8("🎉🎉 See [the guide](https://example.com/g) now."),
         "the guide"},
        {"emoji inside",
         QString::fromUtf8("See [🎉 the 👩‍💻 party](https://example.com/p)."),
         QString::fromUtf8("🎉 the 👩‍💻 party")},
        {"long word before", QString("x").repeated(150) + " [the guide](https://example.com/g)",
         "the guide"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto view = show(each.markdown);
        QAccessibleInterface* link = findAccessible(view.get(), QAccessible::Link, each.anchor);
        ASSERT_NE(link, nullptr);
        const QString text = link->parent()->text(QAccessible::Name);
        const int start = link->hyperlinkInterface()->startIndex();
        const int end = link->hyperlinkInterface()->endIndex();
        EXPECT_EQ(start, text.indexOf(each.anchor));
        EXPECT_EQ(text.mid(start, end - start).toStdString(), each.anchor.toStdString());
    }
}

// A link element says where it leads, and pressing it opens it as a click does.
TEST_F(MarkdownViewTest, LinkElementsLeadWhereTheLinkDoes) {
    const auto view = show("See **[the *guide*](https://example.com/guide)** first.");
    QAccessibleInterface* link = findAccessible(view.get(), QAccessible::Link, "the guide");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->hyperlinkInterface(), nullptr);
    EXPECT_EQ(link->hyperlinkInterface()->anchorTarget(), "https://example.com/guide");
    EXPECT_EQ(link->hyperlinkInterface()->startIndex(), 4);
    EXPECT_EQ(link->hyperlinkInterface()->endIndex(), 13);
    EXPECT_TRUE(link->state().focusable);
    // Its rectangle covers the link's words, inside its paragraph.
    QAccessibleInterface* paragraph = link->parent();
    EXPECT_TRUE(paragraph->rect().contains(link->rect()));
    EXPECT_LT(link->rect().width(), paragraph->rect().width() / 2);

    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(opener->openedUrls().size(), 1u);
    EXPECT_EQ(opener->openedUrls()[0], QUrl("https://example.com/guide"));
}

// Asked what stands at a point on the screen, a block names the block or link drawn there, and
// nothing where none is.
TEST_F(MarkdownViewTest, TheElementAtAPointIsTheOneDrawnThere) {
    const auto view = show("Read [the guide](https://example.com/guide) now.\n\n- An item\n");
    QAccessibleInterface* link = findAccessible(view.get(), QAccessible::Link, "the guide");
    QAccessibleInterface* item = findAccessible(view.get(), QAccessible::ListItem, "•");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(item, nullptr);
    QAccessibleInterface* paragraph = link->parent();
    QAccessibleInterface* list = item->parent();
    QAccessibleInterface* content = paragraph->parent();
    ASSERT_EQ(list->parent(), content);

    const QPoint onLink = link->rect().center();
    EXPECT_EQ(content->childAt(onLink.x(), onLink.y()), paragraph);
    EXPECT_EQ(paragraph->childAt(onLink.x(), onLink.y()), link);
    const QPoint onItem = item->rect().center();
    EXPECT_EQ(content->childAt(onItem.x(), onItem.y()), list);
    EXPECT_EQ(list->childAt(onItem.x(), onItem.y()), item);
    // Past the paragraph's last word, on the link's line.
    const QPoint besideLink(paragraph->rect().right() - 1, onLink.y());
    EXPECT_EQ(paragraph->childAt(besideLink.x(), besideLink.y()), nullptr);
    EXPECT_EQ(content->childAt(onItem.x(), content->rect().bottom() + 10), nullptr);
}

// Tab reaches every link in reading order, one at a time, also several in one paragraph;
// Shift+Tab goes back; Enter and Space follow the link in focus.
class MarkdownKeyboardTest : public MarkdownViewTest {
protected:
    void SetUp() override {
        MarkdownViewTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        before = new QPushButton("Before");
        layout->addWidget(before);
        view = new MarkdownView(window.get());
        view->setMarkdown(
            "Read [one](https://example.com/1) and [two](https://example.com/2).\n\n"
            "No links here.\n\n"
            "- [three](https://example.com/3)\n");
        layout->addWidget(view);
        after = new QPushButton("After");
        layout->addWidget(after);
        window->resize(400, 300);
    }

    std::unique_ptr<QWidget> window;
    QPushButton* before = nullptr;
    MarkdownView* view = nullptr;
    QPushButton* after = nullptr;
};

TEST_F(MarkdownKeyboardTest, TabReachesEachLinkInReadingOrder) {
    const auto stops = TestSupport::tabCycle(window.get());
    EXPECT_EQ(TestSupport::describe(stops),
              "button \"Before\"\nlink \"one\"\nlink \"two\"\nlink \"three\"\nbutton \"After\"");
    EXPECT_EQ(TestSupport::readingOrderFault(stops), "");
    // The cycle ended back on "Before".
    const auto back = TestSupport::tabThrough(window.get(), 5, true);
    EXPECT_EQ(TestSupport::describe(back),
              "button \"After\"\nlink \"three\"\nlink \"two\"\nlink \"one\"\nbutton \"Before\"");
}

TEST_F(MarkdownKeyboardTest, EnterAndSpaceFollowTheLinkInFocus) {
    const struct {
        int tabs;
        Qt::Key key;
        const char* opens;
    } cases[] = {
        {2, Qt::Key_Return, "https://example.com/1"},
        {3, Qt::Key_Enter, "https://example.com/2"},
        {4, Qt::Key_Space, "https://example.com/3"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.opens);
        before->setFocus();
        TestSupport::tabThrough(window.get(), each.tabs - 1);
        const size_t opened = opener->openedUrls().size();
        QTest::keyClick(QApplication::focusWidget(), each.key);
        ASSERT_EQ(opener->openedUrls().size(), opened + 1);
        EXPECT_EQ(opener->openedUrls().back(), QUrl(each.opens));
    }
}

// The link in focus shows a frame around its words, and only while it has the focus.
TEST_F(MarkdownKeyboardTest, TheLinkInFocusShowsAFocusFrame) {
    TestSupport::tabThrough(window.get(), 0);
    before->setFocus();
    QWidget* paragraph = block(*view, "paragraph", 0);
    const QImage unfocused = paragraph->grab().toImage();
    TestSupport::tabThrough(window.get(), 2);  // to "two"
    const QImage focused = paragraph->grab().toImage();
    QAccessibleInterface* two = findAccessible(view, QAccessible::Link, "two");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->state().focused);
    const QRect link(paragraph->mapFromGlobal(two->rect().topLeft()), two->rect().size());
    int changedNear = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                ++(link.adjusted(-3, -3, 3, 3).contains(x, y) ? changedNear : changedElsewhere);
    EXPECT_GT(changedNear, link.width());
    EXPECT_EQ(changedElsewhere, 0);
}

}  // namespace

// In a scroll view, the view scrolls to the link that takes the focus, also from one link to the
// next in a paragraph taller than the view, and back from the end.
TEST_F(MarkdownViewTest, AScrollViewShowsTheLinkInFocus) {
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* view = new MarkdownView;
    QString filler;
    for (int i = 0; i < 80; ++i) filler += "Words that fill the lines between the links. ";
    view->setMarkdown("[first](https://example.com/1) " + filler + "[last](https://example.com/2)");
    area.setWidget(view);
    area.resize(300, 200);
    area.setFocusPolicy(Qt::NoFocus);  // Tab goes from link to link
    const auto shown = [&](const QString& name) {
        QAccessibleInterface* link = findAccessible(view, QAccessible::Link, name);
        const QRect visible(area.viewport()->mapToGlobal(QPoint()), area.viewport()->size());
        return link && link->state().focused && visible.contains(link->rect());
    };
    TestSupport::tabThrough(&area, 0);  // the window's first stop takes the focus
    EXPECT_TRUE(shown("first"));
    TestSupport::tabThrough(&area, 1);
    EXPECT_TRUE(shown("last"));
    TestSupport::tabThrough(&area, 1, true);
    EXPECT_TRUE(shown("first"));
}
