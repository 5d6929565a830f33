#pragma once

#include <QString>
#include <QStringView>

namespace Platform {

// How deeply the elements of an HTML text nest, read from its tags as the rich-text parser reads
// them, without building a document. Only elements that need an end tag count: void elements and
// those whose end tag may be left out (li, p, td, ...) are siblings when left open. An end tag
// closes only an element that is open, and everything opened after it.
int measureNesting(QStringView html);

// The tables the rich-text layout would lay out for an HTML text, read from the document built
// from it (loading nothing), so tables the parser puts around rows or cells count too.
struct TableShape {
    int nesting = 0;      // how deeply tables nest in tables (1: none inside another)
    qsizetype cells = 0;  // rows times columns, of all tables together
};
TableShape measureTables(const QString& html);

}  // namespace Platform
