/*
 * Checks RefLink, a label built from a title and an address. The tests expect its destination to
 * gain a "ref" query item carrying BuildSettings::referralTag. They expect a mouse click,
 * activate() or an accessibility press to open that destination through the installed URL opener.
 * An address that forms no URL should leave plain text that opens nothing. A RecordingUrlOpener is
 * installed for each test and removed afterwards, so opened URLs can be counted.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "App/BuildSettings.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/RefLink.h"

namespace {

class RefLinkTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setUrlOpener(opener); }
    void TearDown() override { Platform::setUrlOpener(nullptr); }
    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
};

TEST_F(RefLinkTest, DestinationCarriesTheReferralItem) {
    const QString ref = "ref=" + BuildSettings::referralTag;
    // The item is added as the first query item when there is none and appended with '&' after an
    // existing one. It always goes before a fragment, so "…#faq" becomes "…?ref=…#faq".
    const std::vector<std::pair<QString, QString>> cases{
        {"https://wexo.dev/trevalk", "https://wexo.dev/trevalk?" + ref},
        {"https://wexo.dev/trevalk?lang=en", "https://wexo.dev/trevalk?lang=en&" + ref},
        {"https://wexo.dev/trevalk#faq", "https://wexo.dev/trevalk?" + ref + "#faq"},
    };
    for (const auto& [url, destination] : cases) {
        RefLink link("Title", url);
        ASSERT_TRUE(link.destination().has_value()) << url.toStdString();
        EXPECT_EQ(link.destination()->toString(QUrl::FullyEncoded), destination);
    }
}

TEST_F(RefLinkTest, AClickOpensTheDestination) {
    RefLink link("Visit website", BuildSettings::productPage);
    link.adjustSize();
    link.show();
    QApplication::processEvents();
    // Clicks 8 pixels in, halfway down, which lands on the start of the title inside the link.
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(8, link.height() / 2));
    ASSERT_EQ(opener->openedUrls().size(), 1u);
    EXPECT_EQ(opener->openedUrls()[0].toString(),
              BuildSettings::productPage + "?ref=" + BuildSettings::referralTag);
}

TEST_F(RefLinkTest, AnAddressThatFormsNoUrlShowsItsTitleAndOpensNothing) {
    RefLink link("Broken <b>link</b>", "no address");
    EXPECT_FALSE(link.destination().has_value());
    EXPECT_EQ(link.text(), "Broken <b>link</b>");
    // Plain text format means the markup in the title is shown literally, not rendered as bold.
    EXPECT_EQ(link.textFormat(), Qt::PlainText);
    link.activate();
    EXPECT_TRUE(opener->openedUrls().empty());
}

// Assistive technology meets a link as a link named by its title, whose press action opens it;
// without an address it is plain text with nothing to press.
TEST_F(RefLinkTest, AssistiveTechnologyMeetsALinkOrPlainText) {
    const struct {
        QString url;
        QAccessible::Role role;
        size_t opened;
    } cases[] = {
        {BuildSettings::productPage, QAccessible::Link, 1},
        {"no address", QAccessible::StaticText, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.url.toStdString());
        RefLink link("Visit website", each.url);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&link);
        EXPECT_EQ(element->role(), each.role);
        EXPECT_EQ(element->text(QAccessible::Name), "Visit website");
        // The count is taken per case because the opener is shared across loop iterations; only
        // the difference is compared.
        const size_t before = opener->openedUrls().size();
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opener->openedUrls().size() - before, each.opened);
    }
}

}  // namespace
