#pragma once

#include <QStringView>

namespace Platform {

// What makes an HTML text slow to lay out, read from its tags without building a document.
struct HtmlShape {
    // How deeply elements nest, counting only elements that need an end tag: void elements and
    // those whose end tag may be left out (li, p, td, ...) are siblings when left open.
    int nesting = 0;
    // How deeply tables nest in tables (1: tables, none inside another), counting the table put
    // around rows or cells written outside any.
    int tableNesting = 0;
    // Table rows in all times the widest row anywhere: at least the cells the layout makes.
    qsizetype tableCells = 0;
    // A tag's name holds a character reference, so which element it is is not known here.
    bool unreadable = false;
};

// Tags are read as the rich-text parser reads them. Broken markup is measured as written; an end
// tag closes only an element that is open, and everything opened after it.
HtmlShape measureHtml(QStringView html);

}  // namespace Platform
