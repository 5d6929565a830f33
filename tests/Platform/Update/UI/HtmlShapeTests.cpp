/*
 * Checks measureNesting and measureTables against a table of markup samples, each with its
 * expected tag nesting, table nesting and table cell count. The samples cover comments, letter
 * case, self-closing and empty tags, and quoted attribute values holding '>'. They also cover end
 * tags with no open match, tags broken by spaces or quotes, and a character reference inside a tag
 * name.
 */
#include <gtest/gtest.h>

#include <QString>

#include "Platform/Update/UI/HtmlShape.h"

namespace {

TEST(HtmlShape, CountsNestingFromTheTagsAndTablesFromTheDocument) {
    struct Case {
        const char* html;
        int nesting, tableNesting;
        qsizetype tableCells;
    };
    // Unclosed tags still count, e.g. "<b>unclosed <b>tags" gives 2, and "a < b and c > d" reads
    // "< b and c >" as one open tag, giving 1.
    const Case cases[] = {
        {"plain words", 0, 0, 0},
        {"<h2>New</h2><ul><li><b>Menus</b> <a href=\"x\">faster</a></ul>", 2, 0, 0},
        {"<p>one<p>two<li>three<li>four<br><br/><img src=a>", 0, 0, 0},
        {"<html><body><div><div>x</div></div></body></html>", 2, 0, 0},
        {"</div></div><b>x</b>", 1, 0, 0},
        {"<!-- <b><b><b> -->x", 0, 0, 0},
        {"<DIV><Span class=a>x</SPAN></DIV>", 2, 0, 0},
        {"<b/><i />x", 0, 0, 0},
        {"<table><tr><td>a<td>b<tr><td>c</table>", 1, 1, 4},
        {"<table><tr><td><table><tr><td>x</table></table>", 2, 2, 2},
        {"<b>unclosed <b>tags", 2, 0, 0},
        {"<b", 0, 0, 0},
        {"< b>< /b>< b>x", 1, 0, 0},
        {"<b title=\"></b>\"><b title='></b>'>x", 2, 0, 0},
        {"<b></i></i><b>x", 2, 0, 0},
        {"<div><b></div><b>x", 2, 0, 0},
        {"<div></ div><div>x", 2, 0, 0},
        {"<table/x><tr><td>x", 1, 1, 1},
        {"<\"table\"><tr><td>x", 1, 1, 1},
        {"<table/><table/>x", 0, 0, 0},
        {"< !-- <b> --><! <b> >x", 0, 0, 0},
        {"a < b and c > d", 1, 0, 0},
        {"<b </b>x", 0, 0, 0},
        {"<td><table><tr><td><table><tr><td>x", 2, 3, 3},
        {"<thead><td><thead><td><thead><td>x", 0, 3, 3},
        {"<t&#97;ble><tr><td>x", 1, 1, 1},
    };
    // Each expectation streams the sample, so a failing row names itself.
    for (const Case& row : cases) {
        const QString html = QString::fromUtf8(row.html);
        EXPECT_EQ(Platform::measureNesting(html), row.nesting) << row.html;
        const Platform::TableShape tables = Platform::measureTables(html);
        EXPECT_EQ(tables.nesting, row.tableNesting) << row.html;
        EXPECT_EQ(tables.cells, row.tableCells) << row.html;
    }
}

}  // namespace
