/*
 * Checks how keyValueTable lays out ordered pairs: one "key: value" line each, in insertion order,
 * with shorter keys padded by dots to the width of the widest key.
 */
#include <gtest/gtest.h>

#include "Core/Services/KeyValueTable.h"

TEST(KeyValueTable, Layouts) {
    struct Case {
        OrderedTextMap pairs;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"Title", "Inbox"}}, "Title: Inbox"},
        {{{"ID", "512:77"}, {"Window ID", "77"}}, "ID.......: 512:77\nWindow ID: 77"},
        {{{"Zeta", "1"}, {"Beta", "2"}}, "Zeta: 1\nBeta: 2"},
        // Width counts user-perceived characters: "é" written as e + combining accent is one.
        {{{QString::fromUtf8("Cafe\u0301"), "x"}, {"Tea", "y"}},
         QString::fromUtf8("Cafe\u0301: x\nTea.: y")},
    };
    for (const auto& c : cases) EXPECT_EQ(keyValueTable(c.pairs), c.expected);
}
