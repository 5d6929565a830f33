/*
 * Checks that openURL appends a referral tag as a query item and hands the result to the URL
 * opener. It opens nothing for input that is not an absolute URL. appendingQueryItems encodes
 * names and values after any existing items and keeps the fragment.
 */
#include <gtest/gtest.h>

#include "App/OpenURL.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

// SetUp installs the recording opener for each test and TearDown removes it, so later tests get
// the default opener back.
class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setUrlOpener(opener); }
    void TearDown() override { Platform::setUrlOpener(nullptr); }
    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
};

struct OpenCase {
    QString address;
    QString tag;
    QString opened;  // empty: nothing opens
};

TEST_F(OpenURLTest, AddsTheReferralTagAsAQueryItem) {
    // The ref item goes after existing query items and before the fragment, with spaces, &, = and
    // + encoded. An empty tag leaves the address unchanged, and relative, invalid or empty
    // addresses open nothing.
    const std::vector<OpenCase> cases{
        {"https://wexo.dev/trevalk", "abc", "https://wexo.dev/trevalk?ref=abc"},
        {"https://wexo.dev/trevalk?lang=en", "abc", "https://wexo.dev/trevalk?lang=en&ref=abc"},
        {"https://wexo.dev/trevalk#faq", "abc", "https://wexo.dev/trevalk?ref=abc#faq"},
        {"https://wexo.dev/t?lang=en#faq", "abc", "https://wexo.dev/t?lang=en&ref=abc#faq"},
        {"https://wexo.dev/trevalk", "a b&c=d+e", "https://wexo.dev/trevalk?ref=a%20b%26c%3Dd%2Be"},
        {"shortcuts://", "", "shortcuts://"},
        {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility", "",
         "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
        {"https://wexo.dev/trevalk?lang=en", "", "https://wexo.dev/trevalk?lang=en"},
        {"not a url", "abc", ""},
        {"relative/page", "abc", ""},
        {"", "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.toStdString() + " / " + row.tag.toStdString());
        // The opener is shared by all rows, so each row counts only the URLs it added.
        const size_t before = opener->openedUrls().size();
        openURL(row.address, row.tag);
        const auto opened = opener->openedUrls();
        if (row.opened.isEmpty()) {
            EXPECT_EQ(opened.size(), before);
            continue;
        }
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_EQ(opened.back().toString(QUrl::FullyEncoded), row.opened);
    }
}

TEST_F(OpenURLTest, ARefusedOpenIsIgnored) {
    // An opener that answers false still records the attempt, and openURL makes no second try.
    opener->setAnswer(false);
    openURL("https://wexo.dev", "abc");
    EXPECT_EQ(opener->openedUrls().size(), 1u);
}

TEST(AppendingQueryItems, KeepsExistingItemsInFrontAndEncodesNamesAndValues) {
    const QUrl url("https://wexo.dev/search?q=menu&page=2#top");
    const QUrl result = appendingQueryItems(url, {{"sort by", "name & date"}, {"x", "1"}});
    EXPECT_EQ(result.toString(QUrl::FullyEncoded),
              "https://wexo.dev/search?q=menu&page=2&sort%20by=name%20%26%20date&x=1#top");
    // An empty list returns the URL unchanged, and an empty URL stays empty even when items are
    // given.
    EXPECT_EQ(appendingQueryItems(url, {}), url);
    EXPECT_EQ(appendingQueryItems(QUrl(), {{"a", "b"}}), QUrl());
}

}  // namespace
