#include "Platform/Update/UI/HtmlShape.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

#include "Platform/Update/UI/NoResourceDocument.h"

namespace Platform {

namespace {

bool nests(const QString& name) {
    static const QSet<QString> siblings = {
        "area",  "base",   "br",    "col",   "embed", "hr",   "img",  "input",  "link",    "meta",
        "param", "source", "track", "wbr",   "li",    "p",    "dt",   "dd",     "tr",      "td",
        "th",    "thead",  "tbody", "tfoot", "html",  "head", "body", "option", "colgroup"};
    return !name.isEmpty() && !siblings.contains(name);
}

// Reads tags as the rich-text parser does: a tag may have spaces after its "<", quoted values
// may hold ">", a quoted name is a name, and "/" ends a name only right before ">".
class TagReader {
public:
    explicit TagReader(QStringView html) : html_(html) {}

    bool atEnd() const { return at_ >= html_.size(); }
    bool at(QChar c) const { return !atEnd() && html_[at_] == c; }
    void skip() { ++at_; }
    // To the next "<"; false when there is none.
    bool findTag() {
        at_ = html_.indexOf(u'<', at_);
        if (at_ < 0) at_ = html_.size();
        if (atEnd()) return false;
        ++at_;
        return true;
    }
    void skipSpace() {
        while (!atEnd() && html_[at_].isSpace()) ++at_;
    }
    // Past the next c, or to the end.
    void skipPast(QChar c) {
        const qsizetype found = html_.indexOf(c, at_);
        at_ = found < 0 ? html_.size() : found + 1;
    }
    void skipComment() {
        const qsizetype end = html_.indexOf(u"-->", at_);
        at_ = end < 0 ? html_.size() : end + 3;
    }
    bool startsWith(QStringView text) const { return html_.mid(at_).startsWith(text); }

    // A name or value; a character reference in it ("&#97;") is read by the parser as the
    // character, but kept here as written.
    QString word() {
        QString word;
        if (at(u'"')) {
            ++at_;
            while (!atEnd() && html_[at_] != u'"') word += html_[at_++];
            ++at_;
        } else if (at(u'\'')) {
            ++at_;
            // A quote after a backslash does not end the value.
            while (!atEnd() && (html_[at_] != u'\'' || html_[at_ - 1] == u'\\'))
                word += html_[at_++];
            ++at_;
        } else {
            while (!atEnd()) {
                const QChar c = html_[at_];
                if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() ||
                    (c == u'/' && at_ + 1 < html_.size() && html_[at_ + 1] == u'>'))
                    break;
                word += c;
                ++at_;
            }
        }
        return word;
    }
    void skipAttributes() {
        while (!atEnd()) {
            skipSpace();
            if (at(u'>') || at(u'/') || word().isEmpty()) return;
            skipSpace();
            if (at(u'=')) {
                ++at_;
                skipSpace();
                word();
            }
        }
    }
    // To the tag's ">"; whether a "/" came before it (the element holds nothing). False when
    // the tag runs to the end of the text.
    bool finishTag(bool& empty) {
        empty = false;
        for (; !atEnd() && html_[at_] != u'>'; ++at_) empty = empty || html_[at_] == u'/';
        if (atEnd()) return false;
        ++at_;
        return true;
    }

private:
    QStringView html_;
    qsizetype at_ = 0;
};

// The elements left open, each closed by its end tag together with all opened after it; an end
// tag with no open element of its name closes nothing, as in the parser.
class OpenElements {
public:
    int depth() const { return int(names_.size()); }
    void open(const QString& name) {
        names_.append(name);
        ++count_[name];
    }
    void close(const QString& name) {
        if (count_.value(name) == 0) return;
        QString last;
        do {
            last = names_.takeLast();
            --count_[last];
        } while (last != name);
    }

private:
    QList<QString> names_;
    QHash<QString, int> count_;
};

// Tables in the frame and all frames inside it.
TableShape tablesIn(const QTextFrame& frame) {
    TableShape shape;
    for (const QTextFrame* child : frame.childFrames()) {
        const TableShape inside = tablesIn(*child);
        shape.nesting = std::max(shape.nesting, inside.nesting);
        shape.cells += inside.cells;
    }
    if (const auto* table = qobject_cast<const QTextTable*>(&frame)) {
        ++shape.nesting;
        shape.cells += qsizetype(table->rows()) * table->columns();
    }
    return shape;
}

}  // namespace

int measureNesting(QStringView html) {
    int nesting = 0;
    OpenElements open;
    TagReader reader(html);
    while (reader.findTag()) {
        reader.skipSpace();
        if (reader.at(u'!')) {
            reader.skip();
            if (reader.startsWith(u"--"))
                reader.skipComment();
            else
                reader.skipPast(u'>');
            continue;
        }
        if (reader.at(u'/')) {
            reader.skip();
            const QString name = reader.word().toLower().trimmed();
            reader.skipPast(u'>');
            open.close(name);
            continue;
        }
        const QString name = reader.word().toLower();
        reader.skipAttributes();
        bool empty = false;
        // A tag that runs to the end holds nothing.
        if (!reader.finishTag(empty)) break;
        if (empty || !nests(name)) continue;
        open.open(name);
        nesting = std::max(nesting, open.depth());
    }
    return nesting;
}

TableShape measureTables(const QString& html) {
    NoResourceDocument document;
    document.setHtml(html);
    return tablesIn(*document.rootFrame());
}

}  // namespace Platform
