// Window titles, menu items and buttons are all matched by whole characters: a wanted text
// matches only where it starts and ends between two characters as the user sees them, and
// ignoring case compares lower-case forms (with the Greek final sigma) and nothing looser.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Actions/Windows/GetWindowsFilters.h"
#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "support/SimulatedDesktopFixture.h"
#include "support/TamperedAccessibility.h"

namespace {

using Match = StringFilterEnum;

struct Case {
    QString title;
    Match match;
    QString wanted;
    bool matchesWithCase;
    bool matchesIgnoringCase;
};

const Case kCases[] = {
    // Plain titles, for reference.
    {"Save As", Match::isExactly, "Save As", true, true},
    {"Save As", Match::beginsWith, "save", false, true},
    {"Save As", Match::contains, "ve A", true, true},
    // The final sigma: a capital sigma at the end of a word lower-cases to ς.
    {"ΟΔΟΣ", Match::isExactly, "οδος", false, true},
    {"ΟΔΟΣ", Match::beginsWith, "οδος", false, true},
    {"ΟΔΟΣ", Match::endsWith, "δος", false, true},
    {"ΝΕΑ ΟΔΟΣ 5", Match::contains, "οδος 5", false, true},
    {"Νέα οδός", Match::endsWith, "ΟΔΌΣ", false, true},
    {"οδος", Match::contains, "Σ", false, true},
    {"ΟΔΟΣ", Match::contains, "δο", false, true},
    // A letter with a combining mark that has no precomposed form is one character.
    {"q\u0301uote", Match::beginsWith, "q", false, false},
    {"q\u0301uote", Match::contains, "q", false, false},
    {"q\u0301uote", Match::contains, "quote", false, false},
    {"q\u0301uote", Match::contains, "uote", true, true},
    {"q\u0301uote", Match::isExactly, "Q\u0301UOTE", false, true},
    {"xq\u0301", Match::beginsWith, "xq", false, false},
    {"xq\u0301", Match::beginsWith, "x", true, true},
    {"xq\u0301", Match::endsWith, "q\u0301", true, true},
    {"xq\u0301", Match::endsWith, "\u0301", false, false},
    // An emoji with its skin tone, and a flag, are one character each.
    {"👍🏽", Match::beginsWith, "👍", false, false},
    {"👍🏽", Match::isExactly, "👍🏽", true, true},
    {"👍🏽 👍", Match::contains, "👍", true, true},
    {"🇩🇪🇫🇷", Match::contains, "🇪🇫", false, false},
    {"🇩🇪🇫🇷", Match::endsWith, "🇫🇷", true, true},
    // İ lower-cases to i and a combining dot above, which stays with the i.
    {"İstanbul", Match::beginsWith, "i", false, false},
    {"İstanbul", Match::beginsWith, "is", false, false},
    {"İstanbul", Match::beginsWith, "İ", true, true},
    {"İstanbul", Match::isExactly, "istanbul", false, false},
    // Lower-casing is all that ignoring case does: no expansions or compatibility forms.
    {"Straße", Match::isExactly, "STRASSE", false, false},
    {"\ufb01le", Match::isExactly, "file", false, false},
    {"\uff26\uff49\uff4c\uff45", Match::isExactly, "File", false, false},
};

QString describe(const Case& c, bool ignoringCase) {
    return QStringLiteral("\"%1\" %2 \"%3\"%4")
        .arg(c.title, Platform::rawValue(c.match), c.wanted,
             ignoringCase ? QStringLiteral(", ignoring case") : QString());
}

// The window filter of the same name.
WindowTitleFilterEnum windowFilter(StringFilterEnum filter) {
    return *Platform::enumDefinition<WindowTitleFilterEnum>().fromRawValue(
        Platform::rawValue(filter));
}

class TitleMatching : public TestSupport::SimulatedDesktopFixture {
protected:
    // An application whose one menu holds an item with the title, and whose window holds a
    // button with it; app_ and window_ are found in it.
    void loadTitled(const QString& title) {
        const QJsonObject application{
            {"bundleIdentifier", "com.example.Titles"},
            {"name", "Titles"},
            {"running", true},
            {"pid", 700},
            {"menuBar",
             QJsonArray{QJsonObject{{"title", "Menu"},
                                    {"items", QJsonArray{QJsonObject{{"title", title}}}}}}},
            {"windows",
             QJsonArray{QJsonObject{
                 {"number", 70},
                 {"title", "Window"},
                 {"children", QJsonArray{QJsonObject{{"role", "AXButton"}, {"title", title}}}}}}},
            {"focusedWindow", 70}};
        loadDesktop(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"applications", QJsonArray{application}}}).toJson()));
        app_ = runningApplicationForTarget("com.example.Titles");
        ASSERT_TRUE(app_);
        window_ = AxeApp::make(app_)->windowForAttribute("AXFocusedWindow");
        ASSERT_TRUE(window_);
    }

    Platform::RunningApplicationRef app_;
    std::shared_ptr<AxeWindow> window_;
};

TEST_F(TitleMatching, WindowsMenusAndButtonsMatchWholeCharacters) {
    for (const Case& c : kCases) {
        ASSERT_NO_FATAL_FAILURE(loadTitled(c.title));
        for (const bool ignoringCase : {false, true}) {
            SCOPED_TRACE(describe(c, ignoringCase).toStdString());
            const bool expected = ignoringCase ? c.matchesIgnoringCase : c.matchesWithCase;
            EXPECT_EQ(matchesTitleFilter(c.wanted, windowFilter(c.match), ignoringCase, c.title),
                      expected)
                << "window";
            EXPECT_EQ(findMenuItemByTitle(app_, c.wanted, ignoringCase, c.match, {}).has_value(),
                      expected)
                << "menu item";
            // Buttons are looked up with case, by the whole title or a part of it.
            if (ignoringCase || c.match == Match::beginsWith || c.match == Match::endsWith)
                continue;
            EXPECT_EQ(
                window_->findButton(c.wanted, c.match == Match::contains, true, {}).has_value(),
                expected)
                << "button";
        }
    }
}

// A title another application made hard to normalise: a letter followed by thousands of marks
// of three classes, which a normaliser must sort.
QString hostileTitle() {
    return "Report a" + QString::fromUtf8("\u0301\u0323\u0334").repeated(10'000) + " draft";
}

TEST_F(TitleMatching, ALongHostileTitleIsFoundByWindowsMenusAndButtons) {
    const QString title = hostileTitle();
    ASSERT_NO_FATAL_FAILURE(loadTitled(title));
    for (const auto& [wanted, found] :
         {std::pair{title, true}, {title.chopped(1), false}, {QStringLiteral("Report a"), false}}) {
        SCOPED_TRACE(wanted.size());
        EXPECT_EQ(matchesTitleFilter(wanted, WindowTitleFilterEnum::isExactly, true, title), found);
        EXPECT_EQ(findMenuItemByTitle(app_, wanted, true, Match::isExactly, {}).has_value(), found);
        EXPECT_EQ(window_->findButton(wanted, false, true, {}).has_value(), found);
    }
    EXPECT_TRUE(matchesTitleFilter(" DRAFT", WindowTitleFilterEnum::endsWith, true, title));
    EXPECT_TRUE(findMenuItemByTitle(app_, "port", false, Match::contains, {}).has_value());
    EXPECT_TRUE(window_->findButton("draft", true, true, {}).has_value());
    EXPECT_FALSE(window_->findButton("Report a", true, true, {}).has_value());
}

TEST_F(TitleMatching, AStopEndsTheComparisonOfALongTitle) {
    const QString title = hostileTitle();
    ASSERT_NO_FATAL_FAILURE(loadTitled(title));
    // The stop comes as the button's last candidate title is read, before its titles are
    // compared: the long title is not compared to its end, and the search finds nothing.
    std::stop_source stop;
    Platform::setAccessibilityProvider(std::make_shared<TestSupport::TamperedAccessibility>(
        Platform::accessibilityProvider(),
        [&](const Platform::AXElement&, const QString& attribute,
            Platform::AXValue&) -> std::optional<Platform::AXError> {
            if (attribute == "AXDescription") stop.request_stop();
            return std::nullopt;
        }));
    const auto found = window_->findButton(title, false, true, stop.get_token());
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error(), AxeError::buttonNotFound);
    EXPECT_TRUE(touched("press").isEmpty());
}

}  // namespace
