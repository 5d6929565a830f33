/*
 * Checks parseAppcast, which reads an RSS update feed into an appcast of items, and
 * bestValidUpdate, which picks the item to offer from one. Small feeds are built as byte strings
 * by feed, item and the other helpers, or read from fixture files by sampleFeed. The tests cover
 * reading each field and its fallbacks, and refusing malformed documents with a message that names
 * the cause. They also test the caps on nesting, text and attributes exactly at and one past their
 * limits, and the choice of enclosure, release notes and update by system, language, channel and
 * hardware.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include "Platform/Update/Appcast.h"
#include "Platform/Update/FeedXmlReader.h"

namespace {

using Platform::parseAppcast;

QByteArray feed(const QByteArray& items) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Trevalk Beta</title>
)" + items +
           R"(
  </channel>
</rss>)";
}

// A minimal item that parseAppcast keeps: a title, a version element, any extra markup, and an
// enclosure whose URL carries the version.
QByteArray item(const QByteArray& version, const QByteArray& extra = {}) {
    return "<item><title>Version " + version + "</title><sparkle:version>" + version +
           "</sparkle:version>" + extra + "<enclosure url=\"https://example.test/Trevalk-" +
           version + ".zip\" length=\"10\" type=\"application/octet-stream\"/></item>\n";
}

TEST(AppcastParsing, ReadsEveryFieldOfAnItem) {
    // The feed URL in the second argument is what the relative release notes link resolves
    // against.
    const auto appcast = parseAppcast(feed(R"(
    <item>
      <title>Version 1.3</title>
      <link>https://example.test/trevalk/changes</link>
      <sparkle:version>46</sparkle:version>
      <sparkle:shortVersionString>1.3</sparkle:shortVersionString>
      <sparkle:releaseNotesLink>notes/1.3.html</sparkle:releaseNotesLink>
      <description><![CDATA[<h2>New</h2><p>Faster menus</p>]]></description>
      <pubDate>Tue, 02 Jan 2024 10:00:00 +0000</pubDate>
      <sparkle:minimumSystemVersion>11.0</sparkle:minimumSystemVersion>
      <sparkle:channel>beta</sparkle:channel>
      <enclosure url="https://example.test/Trevalk-1.3.zip" length="12345" type="application/octet-stream"/>
    </item>)"),
                                      QUrl("https://example.test/trevalk-beta/appcast.xml"));
    ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
    EXPECT_EQ(appcast->title, "Trevalk Beta");
    ASSERT_EQ(appcast->items.size(), 1u);
    const Platform::AppcastItem& release = appcast->items[0];
    EXPECT_EQ(release.title, "Version 1.3");
    EXPECT_EQ(release.version, "46");
    EXPECT_EQ(release.displayVersion(), "1.3");
    EXPECT_EQ(release.downloadUrl, QUrl("https://example.test/Trevalk-1.3.zip"));
    EXPECT_EQ(release.length, 12345);
    EXPECT_EQ(release.mimeType, "application/octet-stream");
    // When a link element is present, downloadPage returns it rather than the enclosure URL.
    EXPECT_EQ(release.downloadPage(), QUrl("https://example.test/trevalk/changes"));
    // notes/1.3.html resolves against the feed's URL and replaces appcast.xml.
    EXPECT_EQ(release.releaseNotesUrl, QUrl("https://example.test/trevalk-beta/notes/1.3.html"));
    EXPECT_EQ(release.itemDescription, "<h2>New</h2><p>Faster menus</p>");
    // The +0000 offset of pubDate is read as UTC.
    EXPECT_EQ(release.date, QDateTime(QDate(2024, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(release.minimumSystemVersion, "11.0");
    EXPECT_EQ(release.channel, "beta");
}

TEST(AppcastParsing, TakesVersionsFromTheEnclosureWhenNoElementGivesThem) {
    // Three items: versions only on the enclosure, versions on both, and no version at all. No
    // feed URL is passed here.
    const auto appcast = parseAppcast(feed(R"(
    <item>
      <enclosure url="https://example.test/a.zip" sparkle:version="47" sparkle:shortVersionString="1.4"/>
    </item>
    <item>
      <sparkle:version>48</sparkle:version>
      <enclosure url="https://example.test/b.zip" sparkle:version="1" sparkle:shortVersionString="0.1"/>
    </item>
    <item><title>No version at all</title></item>)"));
    ASSERT_TRUE(appcast.has_value());
    ASSERT_EQ(appcast->items.size(), 2u);  // the item without a version is left out
    EXPECT_EQ(appcast->items[0].version, "47");
    EXPECT_EQ(appcast->items[0].displayVersion(), "1.4");
    // Without a link element, downloadPage falls back to the enclosure URL.
    EXPECT_EQ(appcast->items[0].downloadPage(), QUrl("https://example.test/a.zip"));
    EXPECT_EQ(appcast->items[1].version, "48");  // the element wins
}

TEST(AppcastParsing, RefusesWhatIsNoFeed) {
    // Each document is paired with text its error must contain, ignoring case: a premature end for
    // empty input, a line for mismatched tags or a second root element, and a named cause for the
    // rest.
    const std::pair<QByteArray, const char*> broken[] = {
        {"", "Premature end of document"},
        {"<rss><channel><item><title>1.3</item></channel></rss>", "line 1"},
        {"<html><body>Not found</body></html>", "no RSS feed"},
        {"<rss version=\"2.0\"></rss>", "no channel"},
        {"<rss><channel/></rss><rss/>", "line 1"},
        {"<rss><channel><item><sparkle:version>2</sparkle:version></item></channel></rss>",
         "sparkle"},  // a prefix that is never declared
    };
    for (const auto& [document, expected] : broken) {
        const auto appcast = parseAppcast(document);
        // The document is printed on failure, so a row that parsed can be told apart.
        ASSERT_FALSE(appcast.has_value()) << document.constData();
        EXPECT_TRUE(appcast.error().contains(QString::fromLatin1(expected), Qt::CaseInsensitive))
            << appcast.error().toStdString();
    }
}

// A feed of one item whose description holds the given XML.
QByteArray feedDescribing(const QByteArray& description) {
    // Puts the description four levels deep under rss, channel and item, with a one-character
    // version so that the item is kept.
    return "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
           "<item><sparkle:version>4</sparkle:version><description>" +
           description + "</description></item></channel></rss>";
}

QByteArray nestedBold(int levels) {
    // With levels = 2 this gives <b><b>x</b></b>.
    return QByteArray("<b>").repeated(levels) + "x" + QByteArray("</b>").repeated(levels);
}

TEST(AppcastParsing, ElementsNestedPastTheCapMakeABrokenFeedNotACrash) {
    using Platform::FeedXmlReader;
    // rss, channel, item and description are the first four levels.
    const int atCap = FeedXmlReader::deepestNesting - 4;
    // At the cap the nested b elements are not kept in the description, only their text x.
    const auto deepest = parseAppcast(feedDescribing(nestedBold(atCap)));
    ASSERT_TRUE(deepest.has_value()) << deepest.error().toStdString();
    EXPECT_EQ(deepest->items.at(0).itemDescription, "x");

    // One past the cap and a depth far beyond it must both be refused, with the same message,
    // which names 64 levels.
    for (const int levels : {atCap + 1, 100'000}) {
        const auto appcast = parseAppcast(feedDescribing(nestedBold(levels)));
        ASSERT_FALSE(appcast.has_value()) << levels;
        EXPECT_TRUE(appcast.error().contains("nests elements deeper than 64 levels"))
            << appcast.error().toStdString();
    }
}

// Elements the feed reader skips are counted as they nest, wherever they stand.
TEST(AppcastParsing, ElementsNestedPastTheCapInsideSkippedElementsMakeABrokenFeed) {
    using Platform::FeedXmlReader;
    const QByteArray version = "<sparkle:version>4</sparkle:version>";
    struct Case {
        const char* name;
        int depth;         // of the skipped element
        QByteArray shape;  // the channel and what stands beside it; "@" for the nesting
    };
    // Depth counts rss as 1: other beside the channel is 2, other inside it is 3, and deltas or an
    // enclosure inside an item is 4.
    const Case cases[] = {
        {"beside the channel", 2,
         "<other>@</other><channel><item>" + version + "</item></channel>"},
        {"in the channel", 3, "<channel><other>@</other><item>" + version + "</item></channel>"},
        {"in an item", 4,
         "<channel><item>" + version + "<sparkle:deltas>@</sparkle:deltas></item></channel>"},
        {"in an enclosure", 4,
         "<channel><item>" + version +
             "<enclosure url=\"https://example.test/a\">@</enclosure></item></channel>"},
    };
    // Puts the nested b levels where the shape holds @, and wraps the result in an rss element
    // that declares the sparkle prefix.
    const auto feedOf = [](const Case& row, int levels) {
        return "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">" +
               QByteArray(row.shape).replace("@", nestedBold(levels)) + "</rss>";
    };
    for (const Case& row : cases) {
        // This many b levels bring the deepest element exactly to the cap.
        const int atCap = FeedXmlReader::deepestNesting - row.depth;
        const auto deepest = parseAppcast(feedOf(row, atCap));
        ASSERT_TRUE(deepest.has_value()) << row.name << ": " << deepest.error().toStdString();
        // The skipped content must not disturb the item's version.
        EXPECT_EQ(deepest->items.at(0).version, "4") << row.name;

        const auto deeper = parseAppcast(feedOf(row, atCap + 1));
        ASSERT_FALSE(deeper.has_value()) << row.name;
        EXPECT_TRUE(deeper.error().contains("nests elements deeper than 64 levels"))
            << row.name << ": " << deeper.error().toStdString();
    }
}

TEST(AppcastParsing, RefusesAnyDocumentTypeDeclaration) {
    // The entity of 4000 characters, used 2000 times, would expand to 8,000,000 characters; the
    // expected error still names the declaration, not the size.
    const QByteArray amplified = "<!DOCTYPE rss [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>" +
                                 feedDescribing(QByteArray("&a;").repeated(2000));
    // A declaration with no entities and one with an external entity are refused the same way, so
    // no form of declaration is read.
    const QByteArray declarations[] = {
        amplified,
        "<!DOCTYPE rss>" + feedDescribing("notes"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY notes SYSTEM \"file:///etc/passwd\">]>" +
            feedDescribing("&notes;"),
    };
    for (const QByteArray& document : declarations) {
        const auto appcast = parseAppcast(document);
        // Only the first 60 bytes are printed, since the first document is over 10,000 bytes long.
        ASSERT_FALSE(appcast.has_value()) << document.left(60).constData();
        EXPECT_TRUE(appcast.error().contains("document type declaration"))
            << appcast.error().toStdString();
    }
}

TEST(AppcastParsing, TextPastTheCapMakesABrokenFeed) {
    using Platform::FeedXmlReader;
    // The version's one character counts too.
    const QByteArray atCap(FeedXmlReader::mostText - 1, 'n');
    const auto full = parseAppcast(feedDescribing(atCap));
    ASSERT_TRUE(full.has_value()) << full.error().toStdString();
    // The description keeps all mostText - 1 characters.
    EXPECT_EQ(full->items.at(0).itemDescription.size(), FeedXmlReader::mostText - 1);

    // One more character passes the cap, and the message gives the cap as 4194304.
    const auto over = parseAppcast(feedDescribing(atCap + "n"));
    ASSERT_FALSE(over.has_value());
    EXPECT_TRUE(over.error().contains("more than 4194304 characters of text"))
        << over.error().toStdString();
}

// An item with this many attributes on its element.
QByteArray itemWithAttributes(int count, const QByteArray& more = {}) {
    // Places count attributes, a0 to a(count-1), each with an empty value, on the item element of
    // an item built by item.
    QByteArray attributes;
    for (int i = 0; i < count; ++i) attributes += " a" + QByteArray::number(i) + "=\"\"";
    return item("46", more).replace("<item>", "<item" + attributes + ">");
}

TEST(AppcastParsing, AnElementWithMoreAttributesThanTheCapMakesABrokenFeed) {
    using Platform::FeedXmlReader;
    const int most = FeedXmlReader::mostAttributes;
    // Markup written inside values, comments, CDATA and processing instructions counts nothing.
    const QByteArray equals = QByteArray(" x=\"1\"").repeated(most);
    const QByteArray notAttributes = "<!--" + equals + "--><?note" + equals +
                                     "?><description><![CDATA[<b" + equals + ">]]></description>";
    // In UTF-16, characters such as U+3D3C are the bytes of "<=".
    const QString wide =
        QString::fromUtf8(feed(itemWithAttributes(
                              most, "<title>" + QString(200, QChar(0x3D3C)).toUtf8() + "</title>")))
            .replace("utf-8", "utf-16");
    // Little-endian UTF-16 with a byte order mark at the front of the document.
    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray atCapInUtf16 = toUtf16(wide);
    struct Case {
        const char* name;
        QByteArray document;
        bool read;
    };
    // Each row must either read, with version 46, or fail with the attribute message. In the
    // second row t and u, whose values contain = and >, plus most - 2 others, give exactly most.
    const Case cases[] = {
        {"at the cap", feed(itemWithAttributes(most)), true},
        {"at the cap, values holding = and >",
         feed(itemWithAttributes(most - 2).replace("<item", "<item t=\"a=b>c\" u='d=e>f'")), true},
        {"at the cap, with = elsewhere", feed(itemWithAttributes(most, notAttributes)), true},
        {"at the cap, in UTF-16", atCapInUtf16, true},
        {"one past the cap", feed(itemWithAttributes(most + 1)), false},
        {"50,000", feed(itemWithAttributes(50'000)), false},
    };
    for (const Case& row : cases) {
        const auto appcast = parseAppcast(row.document);
        if (row.read) {
            ASSERT_TRUE(appcast.has_value()) << row.name << ": " << appcast.error().toStdString();
            EXPECT_EQ(appcast->items.at(0).version, "46") << row.name;
        } else {
            ASSERT_FALSE(appcast.has_value()) << row.name;
            EXPECT_EQ(appcast.error(), "line 5: an element has more than 64 attributes")
                << row.name;
        }
    }
}

// One bestValidUpdate row: the feed's items, the running build, the channels allowed, and the
// build expected.
struct ChoiceCase {
    const char* name;
    QByteArray items;
    QString build;
    QSet<QString> channels;
    QString expected;  // the chosen build, or empty for none
};

TEST(AppcastChoice, OffersTheNewestItemThatMayBeInstalled) {
    const ChoiceCase cases[] = {
        {"newer build", item("46"), "45", {}, "46"},
        {"same build", item("45"), "45", {}, ""},
        {"older build", item("44"), "45", {}, ""},
        {"newest of several in any order", item("46") + item("48") + item("47"), "45", {}, "48"},
        {"other channel ignored",
         item("46") + item("47", "<sparkle:channel>nightly</sparkle:channel>"),
         "45",
         {},
         "46"},
        {"allowed channel offered",
         item("46") + item("47", "<sparkle:channel>nightly</sparkle:channel>"),
         "45",
         {"nightly"},
         "47"},
        {"newer system needed",
         item("46", "<sparkle:minimumSystemVersion>12.1</sparkle:minimumSystemVersion>"),
         "45",
         {},
         ""},
        {"system new enough",
         item("46", "<sparkle:minimumSystemVersion>12.0</sparkle:minimumSystemVersion>") +
             item("47", "<sparkle:minimumSystemVersion>13</sparkle:minimumSystemVersion>"),
         "45",
         {},
         "46"},
        {"no items", "", "45", {}, ""},
    };
    for (const ChoiceCase& row : cases) {
        const auto appcast = parseAppcast(feed(row.items));
        ASSERT_TRUE(appcast.has_value()) << row.name;
        // The running system is 12.0 throughout, so a minimumSystemVersion of 12.1 or 13 excludes
        // an item while 12.0 does not; 48 wins over 46 and 47 wherever it stands in the feed.
        const auto update = Platform::bestValidUpdate(*appcast, row.build, "12.0", row.channels);
        // An empty expected build means bestValidUpdate must return nothing.
        EXPECT_EQ(update ? update->version : QString(), row.expected) << row.name;
    }
}

QByteArray sampleFeed(const char* name) {
    // The fixtures folder comes from a macro that is joined with the literal at compile time. If
    // the open fails, the failure is recorded and an empty array is returned, which parseAppcast
    // refuses.
    QFile file(QStringLiteral(TREVALK_FIXTURES_DIR "/update/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(AppcastForThisSystem, TakesTheEnclosureForThisSystemOrForAny) {
    const auto appcast = parseAppcast(sampleFeed("one-enclosure-per-system.xml"));
    ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
    ASSERT_EQ(appcast->items.size(), 2u);
    const Platform::AppcastItem& own = appcast->items[0];
    EXPECT_EQ(own.downloadUrl, QUrl("https://samples.example.test/SampleApp-3.2.0.tar.xz"));
    EXPECT_EQ(own.length, 39100200);
    EXPECT_EQ(own.mimeType, "application/x-xz");
    EXPECT_EQ(own.version, "3.2.0.77");
    EXPECT_EQ(own.displayVersion(), "3.2.0");
    EXPECT_EQ(appcast->items[1].downloadUrl,
              QUrl("https://samples.example.test/SampleApp-3.1.4.zip"));

    const auto update = Platform::bestValidUpdate(*appcast, "3.1.4.70", "12.0");
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->version, "3.2.0.77");
}

// An enclosure for the given system ("" for none), whose attributes name its build.
QByteArray enclosure(const QByteArray& name, const QByteArray& system, const QByteArray& build) {
    // An empty system leaves out the os attribute, which makes an enclosure for any system.
    const QByteArray os = system.isEmpty() ? QByteArray() : " sparkle:os=\"" + system + "\"";
    return "<enclosure url=\"https://example.test/" + name + "\"" + os + " sparkle:version=\"" +
           build + "\" sparkle:shortVersionString=\"v" + build + "\"/>";
}

TEST(AppcastForThisSystem, ChoosesAmongAnItemsEnclosures) {
    struct Case {
        const char* name;
        QByteArray enclosures;
        const char* chosen;  // the download's name; nullptr: the item is not offered
        const char* build;
    };
    // In these rows an enclosure for linux wins over one for any wherever it stands. Names match
    // ignoring case and surrounding blanks, but not as prefixes, and among enclosures for any the
    // first one wins.
    const Case cases[] = {
        {"this system after one for any",
         enclosure("any", "", "46") + enclosure("own", "linux", "47"), "own", "47"},
        {"this system before one for any",
         enclosure("own", "linux", "47") + enclosure("any", "", "46"), "own", "47"},
        {"the first of several for any",
         enclosure("first", "", "46") + enclosure("second", "", "47"), "first", "46"},
        {"this system named in capitals",
         enclosure("any", "", "46") + enclosure("own", "Linux", "47"), "own", "47"},
        {"this system named with blanks",
         enclosure("any", "", "46") + enclosure("own", " LINUX ", "47"), "own", "47"},
        {"other systems first",
         enclosure("windows", "windows", "99") + enclosure("macos", "macos", "98") +
             enclosure("any", "", "46"),
         "any", "46"},
        {"a system whose name starts like this one's",
         enclosure("other", "linux-arm", "99") + enclosure("any", "", "46"), "any", "46"},
        {"only other systems",
         enclosure("windows", "windows-x64", "99") + enclosure("macos", "macos", "98"), nullptr,
         nullptr},
    };
    for (const Case& row : cases) {
        const auto appcast = parseAppcast(feed("<item>" + row.enclosures + "</item>"));
        ASSERT_TRUE(appcast.has_value()) << row.name;
        if (!row.chosen) {
            // An item with no enclosure usable here is dropped during parsing, not kept to be
            // filtered later.
            EXPECT_TRUE(appcast->items.empty()) << row.name;
            continue;
        }
        ASSERT_EQ(appcast->items.size(), 1u) << row.name;
        const Platform::AppcastItem& release = appcast->items[0];
        EXPECT_EQ(release.downloadUrl, QUrl(QStringLiteral("https://example.test/") + row.chosen))
            << row.name;
        EXPECT_EQ(release.version, row.build) << row.name;
        // The versions come from the chosen enclosure's attributes, so the v-prefixed display
        // version shows which enclosure was read.
        EXPECT_EQ(release.displayVersion(), QStringLiteral("v") + row.build) << row.name;
    }
}

TEST(AppcastForThisSystem, AnItemOnlyForAnotherSystemIsNotOffered) {
    const auto appcast = parseAppcast(sampleFeed("windows-installer-newest.xml"));
    ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
    ASSERT_EQ(appcast->items.size(), 1u);
    // Parsing keeps a single item, build 490.
    EXPECT_EQ(appcast->items[0].version, "490");

    const auto update = Platform::bestValidUpdate(*appcast, "480", "12.0");
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->displayVersion(), "4.9");
    EXPECT_EQ(update->downloadUrl, QUrl("https://tools.example.test/SampleTool-4.9.zip"));
}

TEST(AppcastForThisSystem, TakesTheReleaseNotesInTheUsersLanguage) {
    struct Case {
        QString language;
        const char* newest;  // the notes chosen for 8.1
        const char* older;   // for 8.0, which has no link without a language
    };
    // en_GB and ja-JP fall back to their bare language. pt_BR and the empty language take 8.1's
    // link that has no language, and 8.0, which lacks such a link, gets fr.html.
    const Case cases[] = {
        {"en", "8.1/en.html", "8.0/fr.html"},       {"en_GB", "8.1/en.html", "8.0/fr.html"},
        {"ja-JP", "8.1/ja.html", "8.0/ja.html"},    {"de", "8.1/de.html", "8.0/fr.html"},
        {"pt_BR", "8.1/index.html", "8.0/fr.html"}, {"", "8.1/index.html", "8.0/fr.html"},
    };
    for (const Case& row : cases) {
        // The third argument is the user's language; the feed URL is left empty.
        const auto appcast = parseAppcast(sampleFeed("notes-per-language.xml"), {}, row.language);
        ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
        ASSERT_EQ(appcast->items.size(), 2u);
        const QString notes = "https://reader.example.test/notes/";
        EXPECT_EQ(appcast->items[0].releaseNotesUrl, QUrl(notes + row.newest))
            << row.language.toStdString();
        EXPECT_EQ(appcast->items[1].releaseNotesUrl, QUrl(notes + row.older))
            << row.language.toStdString();
    }
}

TEST(AppcastForThisSystem, OffersNoReleaseThisMachinesHardwareCannotRun) {
    const auto appcast = parseAppcast(sampleFeed("hardware-requirements.xml"));
    ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
    // An empty architecture gets the same build as x86_64, while arm64 reaches the newer 1200.
    const std::pair<QString, const char*> cases[] = {
        {"x86_64", "1160"}, {"arm64", "1200"}, {"", "1160"}};
    for (const auto& [architecture, expected] : cases) {
        const auto update = Platform::bestValidUpdate(*appcast, "1100", "12.0", {}, architecture);
        ASSERT_TRUE(update.has_value()) << architecture.toStdString();
        EXPECT_EQ(update->version, expected) << architecture.toStdString();
    }
}

}  // namespace
