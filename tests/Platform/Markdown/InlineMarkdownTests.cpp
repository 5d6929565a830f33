/*
 * Checks that inline Markdown becomes HTML tags for bold, italic, code, struck and linked text,
 * while raw tags lose their markup but keep their words, special characters are escaped and each
 * newline becomes a <br>.
 */
#include <gtest/gtest.h>

#include "Platform/Markdown/InlineMarkdown.h"

namespace {

TEST(InlineMarkdownToHtml, TurnsInlineMarkupIntoTagsAndEscapesTheRest) {
    const std::vector<std::pair<QString, QString>> cases{
        {"🚨 **IMPORTANT:** prepare Trevalk", "🚨 <b>IMPORTANT:</b> prepare Trevalk"},
        {"*Privacy & Security* → *Accessibility*",
         "<i>Privacy &amp; Security</i> → <i>Accessibility</i>"},
        {"click on the \"Apps\" tab, then **Trevalk**.",
         "click on the &quot;Apps&quot; tab, then <b>Trevalk</b>."},
        {"`code` and ~~old~~", "<code>code</code> and <s>old</s>"},
        {"[Docs](https://wexo.dev/a?b=1&c=2)",
         "<a href=\"https://wexo.dev/a?b=1&amp;c=2\">Docs</a>"},
        {"<b>no tags</b> & a < b", "no tags &amp; a &lt; b"},
        {"one\ntwo\n\nthree", "one<br>two<br><br>three"},
        {"", ""},
    };
    // On a failure, the input Markdown is printed so the failing case can be told apart.
    for (const auto& [markdown, html] : cases)
        EXPECT_EQ(Platform::inlineMarkdownToHtml(markdown), html) << markdown.toStdString();
}

}  // namespace
