#include <gtest/gtest.h>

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

TEST(ColorEmoji, WrapsEmojiInTheTextAndLeavesTagsAndOtherSymbolsAlone) {
    const std::vector<HtmlCase> cases{
        {"Find all the goods there! 😀", "Find all the goods there! " + span("😀")},
        {"<b>🚨 IMPORTANT:</b>", "<b>" + span("🚨") + " IMPORTANT:</b>"},
        {"Oskel 🖖🏼", "Oskel " + span("🖖🏼")},  // with its skin tone
        {"👨‍👩‍👧 family", span("👨‍👩‍👧") + " family"},  // joined
        {"1️⃣ and 🇩🇪", span("1️⃣") + " and " + span("🇩🇪")},       // keycap and flag
        {"☺️ but ☺", span("☺️") + " but ☺"},  // text presentation stays
        {"<a href=\"https://x.dev/😀\">link</a>", "<a href=\"https://x.dev/😀\">link</a>"},
        {"0123456789 # * © ™", "0123456789 # * © ™"},
    };
    for (const HtmlCase& row : cases)
        EXPECT_EQ(preferColorEmoji(row.html).toStdString(), row.expected.toStdString());
}

TEST(ColorEmoji, SetsTheColourFontOnADocumentsEmojiOnly) {
    QTextDocument document;
    QTextCursor(&document).insertText("A 😀 and 1 ☺");
    preferColorEmoji(document);
    const auto familiesAt = [&](int position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position + 1);  // the format of the character before the cursor
        return cursor.charFormat().fontFamilies().toStringList();
    };
    EXPECT_EQ(familiesAt(2), QStringList{"Noto Color Emoji"});
    EXPECT_EQ(familiesAt(3), QStringList{"Noto Color Emoji"});  // the emoji's second half
    EXPECT_TRUE(familiesAt(0).isEmpty());
    EXPECT_TRUE(familiesAt(10).isEmpty());
}

}  // namespace
