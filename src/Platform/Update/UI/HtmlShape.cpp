#include "Platform/Update/UI/HtmlShape.h"

#include <QSet>
#include <QString>
#include <algorithm>

namespace Platform {

namespace {

bool nests(const QString& name) {
    static const QSet<QString> siblings = {
        "area", "base", "br",    "col",    "embed",    "hr",      "img",   "input",
        "link", "meta", "param", "source", "track",    "wbr",     "li",    "p",
        "dt",   "dd",   "tr",    "td",     "th",       "thead",   "tbody", "tfoot",
        "html", "head", "body",  "option", "colgroup", "!doctype"};
    return !name.isEmpty() && !siblings.contains(name);
}

}  // namespace

HtmlShape measureHtml(QStringView html) {
    HtmlShape shape;
    int depth = 0, tables = 0;
    qsizetype rows = 0, rowCells = 0, widestRow = 0;
    qsizetype at = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (html.mid(at).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", at + 4);
            if (end < 0) break;
            at = end + 3;
            continue;
        }
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0) break;
        const QStringView tag = html.mid(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = tag.startsWith(u'/');
        const QStringView rest = closing ? tag.mid(1) : tag;
        qsizetype nameEnd = 0;
        while (nameEnd < rest.size() && !rest[nameEnd].isSpace() && rest[nameEnd] != u'/')
            ++nameEnd;
        const QString name = rest.left(nameEnd).toString().toLower();
        const bool selfClosing = tag.endsWith(u'/');
        if (name == u"table") {
            tables = closing ? std::max(tables - 1, 0) : tables + (selfClosing ? 0 : 1);
            shape.tableNesting = std::max(shape.tableNesting, tables);
        } else if (name == u"tr" && !closing) {
            ++rows;
            rowCells = 0;
        } else if ((name == u"td" || name == u"th") && !closing) {
            widestRow = std::max(widestRow, ++rowCells);
        }
        if (!nests(name)) continue;
        if (closing)
            depth = std::max(depth - 1, 0);
        else if (!selfClosing)
            shape.nesting = std::max(shape.nesting, ++depth);
    }
    shape.tableCells = std::max(rows, qsizetype{1}) * widestRow;
    return shape;
}

}  // namespace Platform
