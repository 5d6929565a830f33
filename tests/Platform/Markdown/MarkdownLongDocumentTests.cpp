#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownLazyColumn.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "support/gui/KeyboardAccess.h"

namespace {

using namespace MarkdownTesting;

// Release notes of many sections, each of a heading and a short list.
QString longNotes(int sections) {
    QString text;
    for (int i = 0; i < sections; ++i)
        text += QString(
                    "## Version %1\n\n- Fixed *item* %1 with `code`\n- Added [link %1](https://"
                    "example.com/%1)\n\n")
                    .arg(i);
    return text;
}

struct Shown {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    MarkdownView* view = new MarkdownView;

    explicit Shown(const QString& markdown) {
        QFont font("DejaVu Sans");
        font.setPointSizeF(rootPoints);
        view->setFont(font);
        view->setMarkdown(markdown);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(view);
        area->resize(600, 700);
        area->show();
        QApplication::processEvents();
    }

    // The texts of the blocks built so far that show in the viewport.
    QStringList shownTexts() const {
        QStringList texts;
        const QRect viewport = area->viewport()->rect();
        for (MarkdownTextBlock* each : view->findChildren<MarkdownTextBlock*>())
            if (each->isVisible() &&
                viewport.intersects(QRect(each->mapTo(area->viewport(), QPoint()), each->size())))
                texts << each->plainText();
        return texts;
    }

    // Dark pixels in a band of the viewport as it is painted.
    int inkIn(int top, int height) const {
        const QImage drawn = area->viewport()->grab().toImage();
        int ink = 0;
        for (int y = top; y < top + height && y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) ink += qGray(drawn.pixel(x, y)) < 128;
        return ink;
    }
};

// A long document shows its first screen built and painted, without building what is off
// screen; what scrolls into view is built then.
TEST_F(MarkdownViewTest, ALongDocumentBuildsWhatComesIntoView) {
    const int sections = 400;
    const Shown shown(longNotes(sections));
    EXPECT_TRUE(shown.shownTexts().contains("Version 0"));
    EXPECT_GT(shown.inkIn(0, 100), 100);
    EXPECT_GT(shown.inkIn(600, 100), 100);
    // Three blocks a section: most are not built.
    EXPECT_LT(shown.view->findChildren<MarkdownTextBlock*>().size(), 3 * sections / 2);

    QScrollBar* bar = shown.area->verticalScrollBar();
    for (const double where : {0.5, 1.0}) {
        SCOPED_TRACE(where);
        bar->setValue(int(bar->maximum() * where));
        // Scrolled, a part not yet built is built once it is painted, and may change height.
        for (int pass = 0; pass < 5; ++pass) {
            shown.area->viewport()->grab();
            QApplication::processEvents();
            if (where == 1.0) bar->setValue(bar->maximum());
        }
        EXPECT_FALSE(shown.shownTexts().isEmpty());
        EXPECT_GT(shown.inkIn(0, 700), 1000);
    }
    EXPECT_TRUE(shown.shownTexts().contains(QString("Version %1").arg(sections - 1)));
}

// A document is built whole while its text, up to the node that reaches the part size, fits
// one part; more text is built in parts.
TEST_F(MarkdownViewTest, ADocumentOfOnePartIsBuiltWhole) {
    for (const int length : {4095, 4096}) {
        SCOPED_TRACE(length);
        const auto view = show(QString("w").repeated(length) + "\n\nThe next paragraph.\n");
        const bool inParts = view->findChild<Platform::MarkdownLazyColumn*>() != nullptr;
        EXPECT_EQ(inParts, length == 4096);
        EXPECT_EQ(shownText(*view), QString("w").repeated(length) + "\nThe next paragraph.");
    }
}

// One long list is built in parts too, its items numbered on from part to part.
TEST_F(MarkdownViewTest, ALongListBuildsWhatComesIntoView) {
    const int items = 1500;
    QString markdown;
    for (int i = 1; i <= items; ++i) markdown += QString("%1. Item number %1 of the list\n").arg(i);
    const Shown shown(markdown);
    EXPECT_TRUE(shown.shownTexts().contains("Item number 1 of the list"));
    EXPECT_LT(shown.view->findChildren<MarkdownTextBlock*>().size(), items / 2);

    QScrollBar* bar = shown.area->verticalScrollBar();
    for (int pass = 0; pass < 5; ++pass) {
        bar->setValue(bar->maximum());
        shown.area->viewport()->grab();
        QApplication::processEvents();
    }
    EXPECT_TRUE(shown.shownTexts().contains(QString("Item number %1 of the list").arg(items)));
    QStringList markers;
    for (auto* item : shown.view->findChildren<Platform::MarkdownContainer*>("listItem"))
        markers << item->marker();
    EXPECT_TRUE(markers.contains(QString("%1.").arg(items)));
    EXPECT_EQ(markers.removeDuplicates(), 0);
}

// Every block's text can be found, and read by assistive technology, before it is built.
TEST_F(MarkdownViewTest, ALongDocumentKeepsTheTextOfWhatIsNotBuilt) {
    const Shown shown(longNotes(400));
    QStringList names;
    QAccessibleInterface* content =
        QAccessible::queryAccessibleInterface(shown.view->findChild<QWidget*>("markdownContent"));
    ASSERT_NE(content, nullptr);
    for (int i = 0; i < content->childCount(); ++i)
        names << content->child(i)->text(QAccessible::Name);
    const QString all = names.join('\n');
    EXPECT_TRUE(all.contains("Version 399\nFixed item 399 with code\nAdded link 399"));
}

// A table of as many rows as asked, four columns; the last rows' first cells are wider.
QString longTable(int rows) {
    QString text = "| Action | Target | Before | After |\n| --- | --- | --: | --: |\n";
    for (int row = 0; row < rows; ++row)
        text += QString("| %1 %2 | window %3 | %4 ms | %5 ms |\n")
                    .arg(row < rows - 3 ? "Action" : "A much longer action name at the end")
                    .arg(row)
                    .arg(row % 97)
                    .arg(row % 13)
                    .arg(row % 7);
    return text;
}

void scrollToEnd(const Shown& shown) {
    QScrollBar* bar = shown.area->verticalScrollBar();
    for (int pass = 0; pass < 5; ++pass) {
        bar->setValue(bar->maximum());
        shown.area->viewport()->grab();
        QApplication::processEvents();
    }
}

// A long table is built in parts of rows as they come into view, as a long list is: its first
// screen costs what shows, not the whole table.
TEST_F(MarkdownViewTest, ALongTableBuildsWhatComesIntoView) {
    const int rows = 20000;
    const Shown shown(longTable(rows));
    EXPECT_TRUE(shown.shownTexts().contains("Action 0"));
    EXPECT_LT(shown.view->findChildren<MarkdownTextBlock*>().size(), 2000);
    EXPECT_GT(shown.inkIn(0, 700), 1000);

    scrollToEnd(shown);
    EXPECT_TRUE(shown.shownTexts().contains(
        QString("A much longer action name at the end %1").arg(rows - 1)));
    EXPECT_LT(shown.view->findChildren<MarkdownTextBlock*>().size(), 4000);
}

// The columns of a table built in parts line up from the first part to the last, also when a
// part built later holds a wider cell than the first did.
TEST_F(MarkdownViewTest, TheColumnsOfALongTableLineUpAcrossItsParts) {
    const Shown shown(longTable(3000));
    scrollToEnd(shown);
    const auto parts = shown.view->findChildren<Platform::MarkdownTable*>();
    ASSERT_GE(parts.size(), 2);
    const Platform::MarkdownTable* first = parts.front();
    const Platform::MarkdownTable* last = parts.back();
    ASSERT_NE(first->cell(0, 0), nullptr);
    EXPECT_EQ(first->width(), last->width());
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        const QWidget* top = first->cell(0, column);
        const QWidget* bottom = last->cell(last->rowCount() - 1, column);
        EXPECT_EQ(top->mapTo(shown.view, QPoint()).x(), bottom->mapTo(shown.view, QPoint()).x());
        EXPECT_EQ(top->width(), bottom->width());
    }
    // The widest cell, in the last part, keeps its words on one line as the first part's do.
    const auto* widest = static_cast<const MarkdownTextBlock*>(last->cell(last->rowCount() - 1, 0));
    EXPECT_EQ(widest->height(), first->cell(1, 0)->height());
}

// Assistive technology meets each part of a long table as a table of its rows, as it meets each
// part of a long list as a list: only the table's first row is a row of column headers.
TEST_F(MarkdownViewTest, ThePartsOfALongTableAreTablesOfTheirRows) {
    const Shown shown(longTable(3000));
    scrollToEnd(shown);
    const auto parts = shown.view->findChildren<Platform::MarkdownTable*>();
    ASSERT_GE(parts.size(), 2);
    for (const Platform::MarkdownTable* part : {parts.front(), parts.back()}) {
        QAccessibleInterface* table =
            QAccessible::queryAccessibleInterface(const_cast<Platform::MarkdownTable*>(part));
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), part->rowCount());
        EXPECT_EQ(table->tableInterface()->columnCount(), 4);
        QAccessibleInterface* corner = table->tableInterface()->cellAt(0, 0);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->role(),
                  part == parts.front() ? QAccessible::ColumnHeader : QAccessible::Cell);
        EXPECT_EQ(corner->text(QAccessible::Name),
                  part == parts.front()
                      ? "Action"
                      : static_cast<MarkdownTextBlock*>(part->cell(0, 0))->plainText());
    }
}

// A table not yet built reads as the built one does: cell after cell, row after row, rather
// than its cells' texts run together.
TEST_F(MarkdownViewTest, ATableNotYetBuiltReadsCellByCell) {
    const QString table =
        "| Action | Before | After |\n| --- | --: | --: |\n| Open menu | 217 ms | 31 ms |\n"
        "| Type text | 90 ms | 12 ms |\n";
    const Shown shown(longNotes(400) + table);
    QAccessibleInterface* content =
        QAccessible::queryAccessibleInterface(shown.view->findChild<QWidget*>("markdownContent"));
    ASSERT_NE(content, nullptr);
    QAccessibleInterface* last = content->child(content->childCount() - 1);
    ASSERT_NE(last, nullptr);
    const QString unbuilt = last->text(QAccessible::Name);

    QScrollBar* bar = shown.area->verticalScrollBar();
    for (int pass = 0; pass < 5; ++pass) {
        bar->setValue(bar->maximum());
        shown.area->viewport()->grab();
        QApplication::processEvents();
    }
    QAccessibleInterface* built =
        TestSupport::findAccessible(shown.view, QAccessible::Table, QString());
    ASSERT_NE(built, nullptr);
    QAccessibleTableInterface* grid = built->tableInterface();
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << grid->cellAt(row, column)->text(QAccessible::Name);
        rows << cells.join('\t');
    }
    EXPECT_TRUE(unbuilt.endsWith(rows.join('\n'))) << unbuilt.right(80).toStdString();
}

// Tab reaches every link in reading order, into parts not built yet and back again.
TEST_F(MarkdownViewTest, TabReachesTheLinksOfALongDocumentInOrder) {
    const int sections = 150;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const Shown shown(longNotes(sections));
    layout->addWidget(shown.area.get());
    auto* after = new QPushButton("After");
    layout->addWidget(after);
    window.resize(600, 700);
    const auto stops = TestSupport::tabThrough(&window, sections + 1);
    QStringList expected;
    for (int i = 0; i < sections; ++i) expected << QString("link \"link %1\"").arg(i);
    expected << "button \"After\"";
    EXPECT_EQ(TestSupport::describe(stops), expected.join('\n').toStdString());
    const auto back = TestSupport::tabThrough(&window, 2, true);
    EXPECT_EQ(TestSupport::describe(back), QString("link \"link %1\"\nlink \"link %2\"")
                                               .arg(sections - 1)
                                               .arg(sections - 2)
                                               .toStdString());
}

}  // namespace
