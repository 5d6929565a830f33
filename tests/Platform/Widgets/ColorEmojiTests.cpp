#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Platform/Widgets/ColorEmoji.h"

namespace {

using Platform::preferColorEmoji;

QString span(const QString& emoji) {
    return "<span style=\"font-family:'Noto Color Emoji'\">" + emoji + "</span>";
}

struct HtmlCase {
    QString html;
    QString expected;
};

// Emoji after emoji without a space, more than a pattern for a whole run can hold.
const QString longRun = QString::fromUtf8("😀🎉").repeated(10000);

TEST(ColorEmoji, WrapsEmojiInTheTextAndLeavesTagsAndOtherSymbolsAlone) {
    const std::vector<HtmlCase> cases{
        {"Find all the goods there! 😀", "Find all the goods there! " + span("😀")},
        {"<b>🚨 IMPORTANT:</b>", "<b>" + span("🚨") + " IMPORTANT:</b>"},
        {"Oskel 🖖🏼", "Oskel " + span("🖖🏼")},  // with its skin tone
        {"👨‍👩‍👧 family", span("👨‍👩‍👧") + " family"},  // joined
        {"1️⃣ and 🇩🇪", span("1️⃣") + " and " + span("🇩🇪")},       // keycap and flag
        {"🏴󠁧󠁢󠁳󠁣󠁴󠁿 flag",
         span("🏴󠁧󠁢󠁳󠁣󠁴󠁿") + " flag"},  // the flag of a region, by its tags
        {"☺️ but ☺", span("☺️") + " but ☺"},     // text presentation stays
        {"<a href=\"https://x.dev/😀\">link</a>", "<a href=\"https://x.dev/😀\">link</a>"},
        {"0123456789 # * © ™", "0123456789 # * © ™"},
        {"<b>" + longRun + "</b> after", "<b>" + span(longRun) + "</b> after"},
    };
    for (const HtmlCase& row : cases)
        EXPECT_EQ(preferColorEmoji(row.html).toStdString(), row.expected.toStdString());
}

// The colour font's share of each character of a document, as 'e' (emoji font) or '.'.
std::string emojiFontMap(const QString& text) {
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    preferColorEmoji(document);
    std::string map;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) map += '|';
        for (int position = 0; position < block.length() - 1; ++position) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + position + 1);  // the character before it
            map +=
                cursor.charFormat().fontFamilies().toStringList() == QStringList{"Noto Color Emoji"}
                    ? 'e'
                    : '.';
        }
    }
    return map;
}

struct DocumentCase {
    QString text;
    std::string expected;  // per UTF-16 unit; '|' between paragraphs
};

TEST(ColorEmoji, SetsTheColourFontOnADocumentsEmojiOnly) {
    const std::vector<DocumentCase> cases{
        {"A 😀 and 1 ☺", "..ee........"},
        {"no emoji at all", "..............."},
        {"⌚ and ⌙", "e......"},           // the first emoji by default, and the character before it
        {"1️⃣ # * ©", "eee......"},  // keycap: only U+FE0F lifts it above plain text
        {"plain\nthen 🎉\n☺️", ".....|.....ee|ee"},  // every paragraph
        {"a " + longRun + " b", ".." + std::string(size_t(longRun.size()), 'e') + ".."},
    };
    for (const DocumentCase& row : cases)
        EXPECT_EQ(emojiFontMap(row.text), row.expected) << row.text.toStdString();
}

}  // namespace
