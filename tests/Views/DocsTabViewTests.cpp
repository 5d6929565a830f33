/*
 * Checks DocsTabView's sectioned list against decoded link sections, and clicks its rows while URL
 * opening goes to a recording opener. shown() flattens the list into each header plus its rows as
 * strings, so whole sections compare with == and a mismatch prints both sides. In both cases the
 * support section comes first, followed by one "Documentation: label" section per decoded section
 * in order, including empty ones. The opener is installed in SetUp and removed again in TearDown.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "App/BuildSettings.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/DocsTabView.h"
#include "Views/InsetList.h"
#include "Views/RefLink.h"

namespace {

// A section as the user sees it: its header and its rows' titles and addresses.
struct ShownSection {
    QString header;
    QStringList rows;
    // The defaulted comparison matches the header and then the rows, in order.
    bool operator==(const ShownSection&) const = default;
};

std::vector<ShownSection> shown(const DocsTabView& view) {
    std::vector<ShownSection> sections;
    for (int s = 0; s < view.list()->sectionCount(); ++s) {
        ShownSection section{view.list()->header(s), {}};
        // Links are written "title -> url" and buttons get "(button)"; rows of any other type are
        // left out.
        for (QWidget* row : view.list()->rows(s)) {
            if (auto* link = qobject_cast<RefLink*>(row))
                section.rows << link->title() + " -> " + link->url();
            else if (auto* button = qobject_cast<QPushButton*>(row))
                section.rows << button->text() + " (button)";
        }
        sections.push_back(section);
    }
    return sections;
}

// Expected first section; its addresses come from BuildSettings rather than literals.
const ShownSection supportSection{
    "Support & Help",
    {"Send feedback or bug reports (button)", "Knowledge Base -> " + BuildSettings::supportSite,
     "Forum -> " + BuildSettings::forumPage}};

class DocsTabViewTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setUrlOpener(opener); }
    void TearDown() override { Platform::setUrlOpener(nullptr); }
    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
};

TEST_F(DocsTabViewTest, ShowsSupportThenOneSectionPerLinksSection) {
    // The JSON holds unknown "extra" members, which decoding must ignore while still returning a
    // value.
    const auto decoded = decodeLinkSections(R"([
        {"label": "Windows", "links": [
            {"label": "Get Windows", "url": "https://wexo.dev/a", "extra": true},
            {"label": "Focus Window", "url": "https://wexo.dev/b"}]},
        {"label": "Menus", "links": [], "extra": {}}
    ])");
    ASSERT_TRUE(decoded.has_value());
    // Cases and expected results pair up by index, so both vectors must stay the same length and
    // in the same order.
    const std::vector<std::pair<const char*, QList<ExternalLinkSection>>> cases{
        {"empty file", {}},
        {"normal file with extra members and an empty section", *decoded},
    };
    const std::vector<std::vector<ShownSection>> expected{
        {supportSection},
        {supportSection,
         {"Documentation: Windows",
          {"Get Windows -> https://wexo.dev/a", "Focus Window -> https://wexo.dev/b"}},
         {"Documentation: Menus", {}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // SCOPED_TRACE names the case in any failure message inside the loop.
        SCOPED_TRACE(cases[i].first);
        const DocsTabView view(cases[i].second);
        EXPECT_EQ(shown(view), expected[i]);
    }
}

TEST_F(DocsTabViewTest, RowsOpenTheFeedbackMailAndTheLinksWithTheReferralTag) {
    DocsTabView view({{"Menus", {{"Select Menu Item", "https://wexo.dev/trevalk/select"}}}});
    view.resize(450, 460);
    view.show();
    // Section 0 is the support section, whose first row is the feedback button; section 1 holds
    // the single "Menus" link.
    auto* feedback = qobject_cast<QPushButton*>(view.list()->rows(0)[0]);
    ASSERT_NE(feedback, nullptr);
    QTest::mouseClick(feedback, Qt::LeftButton);
    // Activates the link directly instead of clicking it, so the opener records it after the mail
    // link.
    qobject_cast<RefLink*>(view.list()->rows(1)[0])->activate();

    const auto opened = opener->openedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // The link's address gains a ref query carrying the referral tag from BuildSettings.
    EXPECT_EQ(opened[1].toString(),
              "https://wexo.dev/trevalk/select?ref=" + BuildSettings::referralTag);
}

}  // namespace
