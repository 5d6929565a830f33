#include <gtest/gtest.h>

#include "Platform/Terminal/VisibleText.h"

using Platform::visibleText;

TEST(VisibleText, ShowsWhatCouldBreakALineOrDriveTheTerminalAsEscapes) {
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"Inbox – Postbox É 😀", "Inbox – Postbox É 😀"},
        {"a\nb\rc\td", R"(a\nb\rc\td)"},
        {QString(QChar(0)) + QChar(0x1b) + "[31m" + QChar(0x7f) + QChar(0x85),
         R"(\u0000\u001b[31m\u007f\u0085)"},
        // A backslash is escaped too, so a title holding "\n" differs from a line break.
        {R"(C:\n\u0041\)", R"(C:\\n\\u0041\\)"},
        {QString(QChar(0x2028)) + "line" + QChar(0x2029), R"(\u2028line\u2029)"},
        // Bidirectional controls would reorder what the terminal shows.
        {QString(QChar(0x202e)) + "txt.exe" + QChar(0x202c), R"(\u202etxt.exe\u202c)"},
        {QString(QChar(0x202a)) + QChar(0x202b) + QChar(0x202d) + QChar(0x2066) + QChar(0x2067) +
             QChar(0x2068) + QChar(0x2069) + QChar(0x200e) + QChar(0x200f) + QChar(0x061c),
         R"(\u202a\u202b\u202d\u2066\u2067\u2068\u2069\u200e\u200f\u061c)"},
        // Joiners and other format characters that belong to the text stay.
        {QString("👩") + QChar(0x200d) + "💻", QString("👩") + QChar(0x200d) + "💻"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(visibleText(c.text), c.shown);
    }
}
