#pragma once

#include <QStringView>

namespace Platform {

// What makes an HTML text slow to lay out, read from its tags without building a document.
struct HtmlShape {
    // How deeply elements nest, counting only elements that need an end tag: void elements and
    // those whose end tag may be left out (li, p, td, ...) are siblings when left open.
    int nesting = 0;
    // How deeply tables nest in tables (1: tables, none inside another).
    int tableNesting = 0;
    // Table rows in all times the widest row anywhere: at least the cells the layout makes.
    qsizetype tableCells = 0;
};

// Broken markup is measured as written; a stray end tag never takes a count below zero.
HtmlShape measureHtml(QStringView html);

}  // namespace Platform
