/*
 * Checks the decoding of external link sections from JSON. Decoding keeps file order and ignores
 * unknown keys, and it rejects broken files with a message naming the failing section and link.
 * The tests also cover loading such files from a bundle's resource folder, with a distinct error
 * for a missing, unreadable or undecodable file. They then cover the packaged actions library
 * links, which are decoded once, and the equality and hashing of sections.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include "Wexo-Helpers.h"

namespace {

TEST(DecodeLinkSections, ReadsSectionsAndLinksInFileOrder) {
    // An empty array decodes to an empty list, not to an error.
    const auto empty = decodeLinkSections("[]");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    const auto sections = decodeLinkSections(R"([
        {"label": "Windows", "extra": 1, "links": [
            {"label": "Get Windows", "url": "https://wexo.dev/a", "note": "ignored"},
            {"label": "Focus Window", "url": "https://wexo.dev/b"}]},
        {"label": "Menus", "links": []}
    ])");
    ASSERT_TRUE(sections.has_value()) << sections.error().toStdString();
    const QList<ExternalLinkSection> expected{
        {"Windows",
         {{"Get Windows", "https://wexo.dev/a"}, {"Focus Window", "https://wexo.dev/b"}}},
        {"Menus", {}},
    };
    EXPECT_EQ(*sections, expected);
}

TEST(DecodeLinkSections, RejectsFilesThatBreakTheFormat) {
    // Section and link numbers start at 1, and only the start of each error is compared, so more
    // detail may follow.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"{ not json", "not JSON"},
        {R"({"label": "x", "links": []})", "the top level is no array"},
        {R"([{"links": []}])", "section 1: \"label\" is missing"},
        {R"([{"label": 3, "links": []}])", "section 1: \"label\" is not a string"},
        {R"([{"label": "x"}])", "section 1: \"links\" is no array"},
        {R"([{"label": "x", "links": [{"label": "y"}]}])", "section 1, link 1: \"url\" is missing"},
        {R"([{"label": "x", "links": ["y"]}])", "section 1, link 1 is no object"},
    };
    for (const auto& [json, message] : cases) {
        const auto decoded = decodeLinkSections(json);
        ASSERT_FALSE(decoded.has_value()) << json.toStdString();
        EXPECT_TRUE(decoded.error().startsWith(message)) << decoded.error().toStdString();
    }
}

TEST(LoadBundledJSON, ReportsTheFailingStep) {
    QTemporaryDir dir;
    // The bundle's resource folder is the temporary folder, so each file written here is found by
    // name.
    const Platform::Bundle bundle({}, dir.path());
    QFile bad(dir.filePath("Broken.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[{\"label\": 1}]");
    bad.close();
    // A folder named like a JSON file is located but fails to load, which separates the load step
    // from the locate step.
    QDir(dir.path()).mkdir("Folder.json");
    QFile good(dir.filePath("Links.json"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(R"([{"label": "Menus", "links": [{"label": "A", "url": "https://wexo.dev/a"}]}])");
    good.close();

    EXPECT_EQ(loadBundledJSON("Missing.json", bundle).error(),
              "Failed to locate Missing.json in bundle.");
    EXPECT_EQ(loadBundledJSON("Folder.json", bundle).error(),
              "Failed to load Folder.json from bundle.");
    EXPECT_EQ(loadBundledJSON("Broken.json", bundle).error(),
              "Failed to decode Broken.json from bundle.");
    ASSERT_TRUE(loadBundledJSON("Links.json", bundle).has_value());
    EXPECT_EQ(loadBundledJSON("Links.json", bundle)->first().links.first().label, "A");
}

TEST(DecodeBundledJSONDeathTest, StopsOnADamagedBuild) {
    // The threadsafe style runs the death statement in a freshly started copy of the test binary
    // instead of a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Unlike loadBundledJSON, decodeBundledJSON ends the process with the same locate message when
    // the file is missing.
    EXPECT_DEATH(decodeBundledJSON("Missing.json"), "Failed to locate Missing.json in bundle.");
}

TEST(ActionsLibraryLinks, ThePackagedFileHoldsAbsoluteAddresses) {
    const QList<ExternalLinkSection>& sections = actionsLibraryLinks();
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(&sections, &actionsLibraryLinks());  // decoded once
    for (const ExternalLinkSection& section : sections) {
        EXPECT_FALSE(section.label.isEmpty());
        EXPECT_FALSE(section.links.isEmpty()) << section.label.toStdString();
        for (const ExternalLink& link : section.links) {
            EXPECT_FALSE(link.label.isEmpty());
            // StrictMode parsing is used, and every address must parse with the https scheme.
            EXPECT_EQ(QUrl(link.url, QUrl::StrictMode).scheme(), "https") << link.url.toStdString();
        }
    }
}

TEST(ExternalLinkSection, EqualValuesHashAlike) {
    const ExternalLinkSection a{"Menus", {{"A", "https://wexo.dev/a"}}};
    const ExternalLinkSection b{"Menus", {{"A", "https://wexo.dev/a"}}};
    const ExternalLinkSection c{"Menus", {{"A", "https://wexo.dev/c"}}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(qHash(a), qHash(b));
    // a and b are equal and hash alike, so the set keeps two entries.
    EXPECT_EQ(QSet<ExternalLinkSection>({a, b, c}).size(), 2);
}

}  // namespace
