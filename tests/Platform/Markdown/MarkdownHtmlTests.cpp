#include <gtest/gtest.h>

#include "MarkdownViewFixture.h"

namespace {

using namespace MarkdownTesting;

// Raw HTML beside Markdown, after the kinds of examples the GitHub-flavoured Markdown rules
// give: what a reader sees is the HTML's text without its tags, the Markdown around it
// rendered, and the tags that the tag filter escapes as literal text.
struct HtmlCase {
    const char* name;
    QString markdown;
    QStringList shown;  // the text of each block, in order
};

TEST_F(MarkdownViewTest, RawHtmlKeepsItsWordsBesideTheMarkdown) {
    const HtmlCase cases[] = {
        {"a cell holding a pre, then Markdown",
         "<table><tr><td>\n<pre>\n**Hello**,\n\n_world_.\n</pre>\n</td></tr></table>\n",
         {"**Hello**,", "world."}},
        {"a div running on to the blank line",
         "<div>\n  *hello*\n         <foo><a>\n",
         {"*hello*"}},
        {"Markdown between the tags of a div",
         "<DIV CLASS=\"foo\">\n\n*Markdown*\n\n</DIV>\n",
         {"Markdown"}},
        {"a list inside details",
         "<details><summary>Version 1.2</summary>\n\n- fixed a crash\n- faster start\n\n"
         "</details>\n",
         {"Version 1.2", "fixed a crash", "faster start"}},
        {"a program in pre and code",
         "<pre language=\"c\"><code>\nint main() {\n    return 0;\n}\n</code></pre>\nokay\n",
         {"int main() {\n    return 0;\n}", "okay"}},
        {"table cells on their own lines",
         "<table>\n  <tr>\n    <td>\n           hi\n    </td>\n    <td>there</td>\n  </tr>\n"
         "</table>\n\nokay.\n",
         {"hi there", "okay."}},
        {"header cells beside each other",
         "<table><tr><th>a</th><th>b</th></tr></table>\n",
         {"a b"}},
        {"paragraphs of a block", "<div><p>First</p><p>Second</p></div>\n", {"First\nSecond"}},
        {"a comment", "<!-- not for readers -->\n\nText\n", {"Text"}},
        {"character references",
         "<p>Fish &amp; chips &lt;3 &#169; &#x41;</p>\n",
         {"Fish & chips <3 © A"}},
        {"inline tags in a paragraph",
         "An <span class=\"x\">inline</span> tag<br/>here\n",
         {"An inline tag\nhere"}},
        {"tags the filter escapes",
         "<strong> <title> <style> <em>\n\n<blockquote>\n  <xmp> is disallowed.  <XMP> is also "
         "disallowed.\n</blockquote>\n",
         {"<title> <style>", "<xmp> is disallowed. <XMP> is also disallowed."}},
        {"an unclosed tag", "<div>\nless <than and more\n", {"less <than and more"}},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = show(c.markdown);
        QStringList shown;
        for (MarkdownTextBlock* each : blocks(*view)) shown << each->plainText().trimmed();
        EXPECT_EQ(shown, c.shown) << shown.join(" | ").toStdString();
    }
}

TEST_F(MarkdownViewTest, MarkdownBesideRawHtmlKeepsItsStyles) {
    const auto view = show("<div>\n\n*slanted* and **bold**\n\n</div>\n");
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_TRUE(formatOf(paragraph, "slanted").font().italic());
    EXPECT_EQ(formatOf(paragraph, "bold").font().weight(), QFont::Bold);
}

// A run of '<' that never close is read in one pass and shows as text.
TEST_F(MarkdownViewTest, UnclosedTagsShowAsText) {
    const auto view = show("<div>\n" + QString("<a \"").repeated(20000) + "\n");
    EXPECT_TRUE(shownText(*view).startsWith("<a \"<a \""));
}

}  // namespace
