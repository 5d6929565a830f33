/*
 * Turns raw HTML found in Markdown into plain text: tags and comments are dropped, block-level
 * tags become line breaks, table cells become spaces and a few character references are decoded.
 * Outside pre, runs of white space collapse to one space; inside, white space is kept except
 * carriage returns. A tag named in the filtered list is not treated as a tag, and its characters
 * stay in the text as written. isFilteredHtmlTag and isLineBreakHtmlTag look only at a tag at the
 * start of their argument.
 */
#include "Platform/Markdown/RawHtml.h"

#include <QStringList>
#include <array>

namespace Platform {

namespace {

// Position 0 holds the '<'; one '/' is skipped for a closing tag. The name starts with a letter
// and runs over letters, digits and hyphens; `end` is set only when a name is found. Example:
// "</div class>" gives "div" with end 5.
QStringView tagName(QStringView html, qsizetype& end) {
    qsizetype i = 1;
    if (i < html.size() && html[i] == '/') ++i;
    const qsizetype start = i;
    if (i >= html.size() || !html[i].isLetter()) return {};
    while (i < html.size() && (html[i].isLetterOrNumber() || html[i] == '-')) ++i;
    end = i;
    return html.sliced(start, i - start);
}

bool startsLine(QStringView name) {
    static const QStringList names{
        "address", "article", "aside", "blockquote", "br",       "caption",    "dd",     "details",
        "dialog",  "div",     "dl",    "dt",         "fieldset", "figcaption", "figure", "footer",
        "form",    "h1",      "h2",    "h3",         "h4",       "h5",         "h6",     "header",
        "hr",      "li",      "main",  "nav",        "ol",       "p",          "pre",    "section",
        "summary", "table",   "tbody", "tfoot",      "thead",    "tr",         "ul"};
    // The caller passes the name without its slash, so both the opening and the closing tag start
    // a line.
    return names.contains(name, Qt::CaseInsensitive);
}

// The character a reference at the start of `html` stands for, and its length; nothing when
// it is not a reference this knows.
std::pair<QString, qsizetype> characterReference(QStringView html) {
    // The ';' must lie within the first 12 characters; below 2 it is missing or the body is empty.
    // Example: "&amp;x" gives "&" and length 5; "&#x41;" parses 41 as hex.
    const qsizetype semicolon = html.left(12).indexOf(';');
    if (semicolon < 2) return {};
    const QStringView body = html.sliced(1, semicolon - 1);
    if (body.startsWith('#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const uint code = body.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // A number that does not parse, is zero, lies past the last code point or names a
        // surrogate becomes U+FFFD and still consumes the reference.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {QString(QChar::ReplacementCharacter), semicolon + 1};
        const char32_t character = code;
        return {QString::fromUcs4(&character, 1), semicolon + 1};
    }
    static const std::array<std::pair<const char*, const char*>, 11> named{{{"amp", "&"},
                                                                            {"lt", "<"},
                                                                            {"gt", ">"},
                                                                            {"quot", "\""},
                                                                            {"apos", "'"},
                                                                            {"nbsp", "\u00A0"},
                                                                            {"copy", "©"},
                                                                            {"reg", "®"},
                                                                            {"mdash", "—"},
                                                                            {"ndash", "–"},
                                                                            {"hellip", "…"}}};
    for (const auto& [name, text] : named)
        if (body == QLatin1String(name)) return {QString::fromUtf8(text), semicolon + 1};
    return {};
}

void appendSpace(QString& text) {
    // Never at the start or after a space or line break, which collapses runs of white space to
    // one space.
    if (!text.isEmpty() && text.back() != ' ' && text.back() != '\n') text += ' ';
}

void appendLineBreak(QString& text) {
    while (text.endsWith(' ')) text.chop(1);
    if (!text.isEmpty() && text.back() != '\n') text += '\n';
}

}  // namespace

bool isFilteredHtmlTag(QStringView html) {
    static const QStringList filtered{"title",   "textarea", "style",  "xmp",      "iframe",
                                      "noembed", "noframes", "script", "plaintext"};
    if (!html.startsWith('<')) return false;
    qsizetype end = 0;
    const QStringView name = tagName(html, end);
    if (name.isEmpty() || !filtered.contains(name, Qt::CaseInsensitive)) return false;
    const QStringView rest = html.sliced(end);
    // The name must end at white space, '>' or "/>": "<style/>" is filtered, "<style/x>" is not.
    return rest.isEmpty() || rest[0].isSpace() || rest[0] == '>' || rest.startsWith(u"/>");
}

bool isLineBreakHtmlTag(QStringView html) {
    qsizetype end = 0;
    // The name alone decides, so "<br>", "<br/>" and "</br>" all count.
    return html.startsWith('<') && tagName(html, end).compare(u"br", Qt::CaseInsensitive) == 0;
}

QString rawHtmlText(QStringView html) {
    QString text;
    bool preformatted = false;
    // The next '>' from where the scan is, found once for every stretch of text, so that a run
    // of '<' that never close costs no more than one pass.
    qsizetype nextClose = -1;
    qsizetype i = 0;
    while (i < html.size()) {
        const QStringView rest = html.sliced(i);
        const QChar c = html[i];
        if (c == '<' && !isFilteredHtmlTag(rest)) {
            if (rest.startsWith(u"<!--")) {
                const qsizetype close = rest.indexOf(u"-->", 4);
                // A comment without its closing "-->" swallows the rest of the input.
                i = close < 0 ? html.size() : i + close + 3;
                continue;
            }
            qsizetype nameEnd = 0;
            const QStringView name = tagName(rest, nameEnd);
            // A '<' followed by anything but a name, "!" or "?", as in "a < b", is copied as text.
            if (!name.isEmpty() || rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
                if (nextClose >= 0 && nextClose <= i) nextClose = -1;
                if (nextClose < 0) {
                    nextClose = html.indexOf('>', i + 1);
                    if (nextClose < 0) nextClose = html.size();
                }
                // When no '>' follows, the '<' stays in the text.
                if (nextClose < html.size()) {
                    const qsizetype end = nextClose + 1;
                    if (name.compare(u"pre", Qt::CaseInsensitive) == 0)
                        preformatted = rest[1] != '/';
                    if (startsLine(name))
                        appendLineBreak(text);
                    else if (name.compare(u"td", Qt::CaseInsensitive) == 0 ||
                             name.compare(u"th", Qt::CaseInsensitive) == 0)
                        appendSpace(text);
                    i = end;
                    continue;
                }
            }
        }
        if (c == '&') {
            const auto [character, length] = characterReference(rest);
            if (length > 0) {
                text += character;
                i += length;
                continue;
            }
        }
        // Inside pre, a '\n' is kept, a '\r' dropped, and any other white space copied as it is.
        if (c.isSpace() && !preformatted) {
            appendSpace(text);
        } else if (c == '\n' || c == '\r') {
            if (c == '\n') text += '\n';
        } else {
            text += c;
        }
        ++i;
    }
    // Trimming drops leading and trailing spaces and line breaks, such as a break a block tag
    // added at the end.
    return text.trimmed();
}

}  // namespace Platform
