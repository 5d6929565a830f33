/*
 * Parses rows of Markdown through parseCmark with given cmark-gfm options and extension names.
 * Each row checks that the root is a document and what shape its first block takes. Rows carry a
 * name, which PrintTo and the instantiation's name generator use so that each case reads by that
 * name.
 */
#include <gtest/gtest.h>

#include <cmark-gfm.h>

#include <string>
#include <vector>

#include "Platform/Markdown/CmarkDocument.h"

namespace {

// The type of a document's first block and those of its children: "paragraph: text emph".
std::string firstBlockShape(cmark_node* document) {
    cmark_node* block = cmark_node_first_child(document);
    // An empty document has no block, which gives the empty shape of the Empty row.
    if (!block) return "";
    std::string shape = std::string(cmark_node_get_type_string(block)) + ":";
    for (cmark_node* child = cmark_node_first_child(block); child; child = cmark_node_next(child))
        shape += std::string(" ") + cmark_node_get_type_string(child);
    return shape;
}

struct Parsed {
    const char* name;
    int options;
    std::vector<const char*> extensions;
    const char* markdown;
    const char* shape;
};

// Prints only the row's name, so that gtest shows it instead of a byte dump of the struct.
void PrintTo(const Parsed& row, std::ostream* out) {
    *out << row.name;
}

class CmarkParse : public ::testing::TestWithParam<Parsed> {};

// The document holds what the options and the extensions asked for make of the text, and
// nothing more.
TEST_P(CmarkParse, BuildsTheTreeTheOptionsAndExtensionsAskFor) {
    const Parsed& row = GetParam();
    const Platform::CmarkDocument document =
        Platform::parseCmark(row.markdown, row.options, row.extensions);
    // A null document would mean the parse produced no tree.
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(cmark_node_get_type_string(document.get()), "document");
    EXPECT_EQ(firstBlockShape(document.get()), row.shape);
}

// Without the table extension, the pipe rows stay a paragraph of text joined by a soft break. The
// Utf8 row checks that multibyte text parses into the expected inline nodes. Row names become test
// names, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CmarkParse,
    ::testing::Values(
        Parsed{"Table",
               CMARK_OPT_DEFAULT,
               {"table"},
               "| a |\n| - |\n| b |\n",
               "table: table_header table_row"},
        Parsed{"NoTableWithoutItsExtension",
               CMARK_OPT_DEFAULT,
               {"strikethrough"},
               "| a |\n| - |\n",
               "paragraph: text softbreak text"},
        Parsed{"Strikethrough",
               CMARK_OPT_DEFAULT,
               {"strikethrough"},
               "~~gone~~ now",
               "paragraph: strikethrough text"},
        Parsed{"Autolink",
               CMARK_OPT_DEFAULT,
               {"autolink"},
               "see www.example.com",
               "paragraph: text link"},
        Parsed{"TaskItem", CMARK_OPT_DEFAULT, {"tasklist"}, "- [x] done\n", "list: tasklist"},
        Parsed{"SoftBreaks", CMARK_OPT_DEFAULT, {}, "a\nb", "paragraph: text softbreak text"},
        Parsed{"Utf8", CMARK_OPT_DEFAULT, {}, "*Grüße* 🎉", "paragraph: emph text"},
        Parsed{"Empty", CMARK_OPT_DEFAULT, {}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
