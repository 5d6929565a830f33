// The four menu finders on a small simulated desktop.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// U+10018A, the menu path separator that the system font draws as a chevron.
const QString kChevron = QString::fromUcs4(U"\U0010018A");

// Titles use both ellipsis spellings: Open... and Passwords... use three dots, while Settings… and
// Save As… use one. Passwords... is disabled, and File > Export, Edit > Find (all) and Edit >
// AutoFill are sub-menus below the top-level menus.
const char* kEditorDesktop = R"json({"applications": [{
    "bundleIdentifier": "com.example.Editor", "name": "Editor", "running": true, "pid": 700,
    "menuBar": [
      {"title": "Editor", "items": [{"title": "About Editor"}, {"title": "Settings…"}]},
      {"title": "File", "items": [
        {"title": "New"},
        {"title": "Open..."},
        {"title": "Save"},
        {"title": "Export", "items": [{"title": "As PDF…"}, {"title": "As Text"}]},
        {"title": "Save As…"}
      ]},
      {"title": "Edit", "items": [
        {"title": "Undo"},
        {"title": "Copy"},
        {"title": "Paste"},
        {"title": "Find (all)", "items": [{"title": "Find…"}, {"title": "Find Next"}]},
        {"title": "AutoFill", "items": [
          {"title": "Contacts…"}, {"title": "Passwords...", "enabled": false}]}
      ]},
      {"title": "Window", "items": [{"title": "Minimize"}]}
    ]}]})json";

// Reduces a lookup to a comparable string: the error's message on failure, or else the found
// item's path built from live titles, or "no path" when it has none.
std::string describe(const MenuItemLookup& lookup) {
    if (!lookup) return "error: " + lookup.error().rawValue().toStdString();
    return lookup.value()->path().value_or("no path").toStdString();
}

class MenuLookup : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(kEditorDesktop); }
    Platform::RunningApplicationRef editor() const {
        return runningApplicationForTarget("com.example.Editor");
    }
};

// One title look-up; a null expected means the look-up must fail with menuItemNotFound.
struct TitleCase {
    const char* title;
    StringFilterEnum filter;
    bool caseInsensitive;
    const char* expected;
};

// Worked examples: "  Copy\n" matches Copy once its surrounding whitespace is dropped. "Edi" with
// contains skips the top-level Editor, which only an equal title finds, and lands on its first
// item, About Editor. "(" is an invalid pattern and gives not-found rather than another error. The
// disabled Passwords... is still found.
TEST_F(MenuLookup, ByTitle) {
    const std::string notFound = "error: The requested menu item couldn't be found";
    const TitleCase cases[] = {
        // "..." and "…" find each other; a blank after the dots prevents the twin.
        {"Contacts...", StringFilterEnum::isExactly, false, "Edit > AutoFill > Contacts…"},
        {"Passwords…", StringFilterEnum::isExactly, false, "Edit > AutoFill > Passwords..."},
        {"Contacts... ", StringFilterEnum::isExactly, false, nullptr},
        {"  Copy\n", StringFilterEnum::isExactly, false, "Edit > Copy"},
        // A top-level menu is found by its own title under any filter; a part of it is not.
        {"Edit", StringFilterEnum::isExactly, false, "Edit"},
        {"Window", StringFilterEnum::contains, false, "Window"},
        {"Window", StringFilterEnum::regex, false, "Window"},
        {"Edi", StringFilterEnum::contains, false, "Editor > About Editor"},
        {"copy", StringFilterEnum::isExactly, false, nullptr},
        {"copy", StringFilterEnum::isExactly, true, "Edit > Copy"},
        {"find n", StringFilterEnum::beginsWith, true, "Edit > Find (all) > Find Next"},
        {"Text", StringFilterEnum::endsWith, false, "File > Export > As Text"},
        // Depth first: the sub-menu of Export is searched before its next sibling.
        {"As", StringFilterEnum::contains, false, "File > Export > As PDF…"},
        {"^Save", StringFilterEnum::regex, false, "File > Save"},
        {"^save a", StringFilterEnum::regex, true, "File > Save As…"},
        // Case-insensitive patterns keep their escapes: \S stays "not a blank".
        {"^\\S+ AS", StringFilterEnum::regex, true, "File > Save As…"},
        {"(", StringFilterEnum::regex, false, nullptr},
        // A sub-menu whose title equals the pattern text is found by its own title.
        {"Find (all)", StringFilterEnum::regex, false, "Edit > Find (all)"},
        {"Missing", StringFilterEnum::contains, true, nullptr},
        {" \n", StringFilterEnum::contains, false, nullptr},
    };
    // SCOPED_TRACE labels each failure with the title under test, since all cases share one
    // EXPECT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(describe(findMenuItemByTitle(editor(), c.title, c.caseInsensitive, c.filter, {})),
                  c.expected ? std::string(c.expected) : notFound);
    }
}

// Worked examples: " > Edit >> AutoFill > > Contacts... > " splits into Edit, AutoFill and
// Contacts..., with empty pieces and blanks dropped, and the last segment finds its
// single-ellipsis twin; " > " leaves no segment and gives not-found, not appHasNoMenuBar.
TEST_F(MenuLookup, ByPath) {
    const std::string contacts = "Edit > AutoFill > Contacts…";
    const std::string notFound = "error: The requested menu item couldn't be found";
    // Each expected text is what describe returns: a live path or the not-found message.
    const struct {
        QString path;
        bool caseInsensitive;
        std::string expected;
    } cases[] = {
        {"Edit > AutoFill > Contacts…", false, contacts},
        {"Edit>AutoFill>Contacts…", false, contacts},
        {" > Edit >> AutoFill > > Contacts... > ", false, contacts},
        {"Edit " + kChevron + " AutoFill" + kChevron + kChevron + "Contacts…", false, contacts},
        {"Edit >" + kChevron + " AutoFill > Contacts…", false, contacts},
        // Any whitespace around a separator, a no-break space between two of them included.
        {"Edit >\u00A0> AutoFill\u2003>\u3000Contacts…", false, contacts},
        // The path comes back from the live titles.
        {"edit > autofill > contacts...", true, contacts},
        {"edit > autofill > contacts...", false, notFound},
        {"Edit", false, "Edit"},
        {"File > Export", false, "File > Export"},
        // A path cannot continue below an item without a sub-menu.
        {"Edit > Copy > More", false, notFound},
        {"Edit > Nothing", false, notFound},
        {" > ", false, notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(describe(findMenuItemByPath(editor(), c.path, c.caseInsensitive, {})),
                  c.expected);
    }
}

// Null and blank segments are skipped and the rest are trimmed, so {Edit, null, blank, " AutoFill
// ", Contacts...} walks Edit > AutoFill > Contacts…; the live segments come back with the single
// ellipsis, and the leaf is no sub-menu.
TEST_F(MenuLookup, BySegmentedPath) {
    const auto found = findMenuItemBySegmentedPath(
        editor(), {"Edit", std::nullopt, " ", " AutoFill ", "Contacts..."}, false, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found.value()->pathSegments(), QStringList({"Edit", "AutoFill", "Contacts…"}));
    EXPECT_FALSE(found.value()->isSubMenu());

    // When every segment after File is empty, the top-level menu itself is the result, and it is a
    // sub-menu.
    const auto topLevel =
        findMenuItemBySegmentedPath(editor(), {"File", {}, {}, {}, {}}, false, {}).value();
    EXPECT_EQ(topLevel->path(), "File");
    EXPECT_TRUE(topLevel->isSubMenu());

    // Only null, empty and blank segments give menuItemNotFound, because the menu bar exists.
    EXPECT_EQ(findMenuItemBySegmentedPath(editor(), {{}, " ", "", {}, "\t"}, false, {}).error(),
              AxeError::menuItemNotFound);
}

// The menu bar is checked before the input, so even blank or empty input gives appHasNoMenuBar
// from all three finders.
TEST_F(MenuLookup, WithoutMenuBarEveryFinderSaysSoEvenForBlankInput) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Agent", "name": "Agent",
        "running": true, "pid": 710}]})");
    const auto agent = runningApplicationForTarget("com.example.Agent");
    ASSERT_TRUE(agent);
    EXPECT_EQ(findMenuItemByTitle(agent, " ", false, StringFilterEnum::isExactly, {}).error(),
              AxeError::appHasNoMenuBar);
    EXPECT_EQ(findMenuItemByPath(agent, "", false, {}).error(), AxeError::appHasNoMenuBar);
    EXPECT_EQ(findMenuItemBySegmentedPath(agent, {}, false, {}).error(), AxeError::appHasNoMenuBar);
}

// Mute's application element fails AXMenuBar, so it reads as having none; Blank's menu bar exists
// but its children cannot be read, so the look-up fails with menuItemNotFound instead.
TEST_F(MenuLookup, UnreadableMenuBarOrMenus) {
    // An unreadable "AXMenuBar" is no menu bar; unreadable menus are nothing to find.
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.Mute", "name": "Mute", "running": true, "pid": 720,
         "menuBar": [{"title": "File"}],
         "faults": [{"element": "app", "attribute": "AXMenuBar", "error": -25204}]},
        {"bundleIdentifier": "com.example.Blank", "name": "Blank", "running": true, "pid": 721,
         "menuBar": [{"title": "File"}],
         "faults": [{"element": "menubar", "attribute": "AXChildren", "error": -25204}]}]})");
    EXPECT_EQ(findMenuItemByPath(runningApplicationForTarget("com.example.Mute"), "File", false, {})
                  .error(),
              AxeError::appHasNoMenuBar);
    EXPECT_EQ(findMenuItemByTitle(runningApplicationForTarget("com.example.Blank"), "File", false,
                                  StringFilterEnum::isExactly, {})
                  .error(),
              AxeError::menuItemNotFound);
}

// The Broken item's AXTitle fails; the title search still reaches the following item Fine, while a
// path naming Broken cannot match the empty title.
TEST_F(MenuLookup, UnreadableTitlesAreEmptyAndTheSearchGoesOn) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Odd", "name": "Odd",
        "running": true, "pid": 730,
        "menuBar": [{"title": "File", "items": [{"title": "Broken"}, {"title": "Fine"}]}],
        "faults": [{"element": "menu:File/Broken", "attribute": "AXTitle", "error": -25204}]}]})");
    const auto odd = runningApplicationForTarget("com.example.Odd");
    EXPECT_EQ(describe(findMenuItemByTitle(odd, "Fine", false, StringFilterEnum::isExactly, {})),
              "File > Fine");
    EXPECT_EQ(findMenuItemByPath(odd, "File > Broken", false, {}).error(),
              AxeError::menuItemNotFound);
}

TEST_F(MenuLookup, TitlesCompareAsCanonicallyEquivalentTexts) {
    // The application writes its accents as combining marks; the look-ups write them
    // precomposed, and the other way round.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Bistro", "name": "Bistro",
        "running": true, "pid": 740,
        "menuBar": [{"title": "Boissons", "items": [
            {"title": "Cafe\u0301"},
            {"title": "The\u0301s", "items": [{"title": "Verveine\u2026"}]}]},
          {"title": "Carte", "items": [{"title": "Cr\u00eape"}]}]}]})");
    const auto bistro = runningApplicationForTarget("com.example.Bistro");
    const std::string cafe = "Boissons > Cafe\u0301";
    const std::string verveine = "Boissons > The\u0301s > Verveine\u2026";
    const std::string notFound = "error: The requested menu item couldn't be found";
    const struct {
        QString title;
        StringFilterEnum filter;
        bool caseInsensitive;
        std::string expected;
    } titles[] = {
        {"Caf\u00e9", StringFilterEnum::isExactly, false, cafe},
        {"CAF\u00c9", StringFilterEnum::isExactly, true, cafe},
        {"f\u00e9", StringFilterEnum::endsWith, false, cafe},
        {"\u00e9", StringFilterEnum::contains, false, cafe},
        {"Th\u00e9s", StringFilterEnum::beginsWith, false, "Boissons > The\u0301s"},
        {"Verveine...", StringFilterEnum::isExactly, false, verveine},
        {"Cre\u0302pe", StringFilterEnum::isExactly, false, "Carte > Cr\u00eape"},
        // An accented letter is one character: its base letter alone is not part of it.
        {"Cafe", StringFilterEnum::beginsWith, false, notFound},
    };
    for (const auto& c : titles) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(describe(findMenuItemByTitle(bistro, c.title, c.caseInsensitive, c.filter, {})),
                  c.expected);
    }
    EXPECT_EQ(describe(findMenuItemByPath(bistro, "Boissons > Th\u00e9s > Verveine...", false, {})),
              verveine);
    EXPECT_EQ(describe(findMenuItemByPath(bistro, "boissons > TH\u00c9S", true, {})),
              "Boissons > The\u0301s");
    EXPECT_EQ(describe(findMenuItemBySegmentedPath(bistro, {"Boissons", "Caf\u00e9"}, false, {})),
              cafe);
}

// An application "Big" whose one menu nests `levels` deep: L1 in the menu bar opens a menu
// holding L2, which opens a menu holding L3, and so on.
QString deepMenuDesktop(int levels) {
    // The menu is built from the innermost item outward: for levels 3, L3 comes first, then L2
    // holding it, then L1 holding L2, which becomes the one menu-bar entry.
    QJsonObject item{{"title", QString("L%1").arg(levels)}};
    for (int level = levels - 1; level >= 1; --level)
        item = QJsonObject{{"title", QString("L%1").arg(level)}, {"items", QJsonArray{item}}};
    const QJsonObject app{{"bundleIdentifier", "com.example.Big"},
                          {"name", "Big"},
                          {"running", true},
                          {"pid", 750},
                          {"menuBar", QJsonArray{item}}};
    // Serialized so that it goes through loadDesktop like the hand-written desktops.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"applications", QJsonArray{app}}}).toJson());
}

// "L1 > L2 > ... > L<level>".
QString deepPath(int level) {
    // deepPath(3) gives "L1 > L2 > L3".
    QStringList titles;
    for (int i = 1; i <= level; ++i) titles.append(QString("L%1").arg(i));
    return titles.join(" > ");
}

// With 100 levels, items down to maxMenuDepth are found by title and by path with every segment in
// their path, and the level one past it is found by neither.
TEST_F(MenuLookup, EveryItemFoundInADeepMenuHasItsWholePath) {
    loadDesktop(deepMenuDesktop(100));
    const auto big = runningApplicationForTarget("com.example.Big");
    const std::string notFound = "error: The requested menu item couldn't be found";
    for (const int level : {40, maxMenuDepth, maxMenuDepth + 1}) {
        SCOPED_TRACE(level);
        const std::string expected =
            level <= maxMenuDepth ? deepPath(level).toStdString() : notFound;
        const auto byTitle = findMenuItemByTitle(big, QString("L%1").arg(level), false,
                                                 StringFilterEnum::isExactly, {});
        EXPECT_EQ(describe(byTitle), expected);
        EXPECT_EQ(describe(findMenuItemByPath(big, deepPath(level), false, {})), expected);
        // A not-found level has nothing to snapshot.
        if (!byTitle) continue;
        // The snapshot finds its way back to the same item.
        const auto entity = MenuItemEntity::fromMenuItem(*byTitle.value());
        ASSERT_TRUE(entity);
        // There is one path segment per level, so the snapshot holds the whole depth, not a
        // shortened path.
        EXPECT_EQ(int(entity->pathSegments.size()), level);
        const auto resolved = entity->axeMenuItem({});
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->element(), byTitle.value()->element());
        EXPECT_EQ(findMenuItemByReference(*entity, {}).value()->element(),
                  byTitle.value()->element());
    }
}

// Without the limit, the slow pattern would match the first title through its lone-a branch, so
// not-found shows the limit stopped it, and giving up counts as no match rather than an error;
// that pattern cannot match bcd either.
TEST_F(MenuLookup, ARegularExpressionGivesUpOnATitleAfterItsStepLimit) {
    // Matching this pattern against a run of 29 "a" takes millions of steps before the second
    // branch matches: more than one title may take.
    const QString slowTitle = QString(29, 'a') + "c";
    // The title goes in through arg: slowTitle is 29 'a' followed by c, and the second title is
    // bcd.
    loadDesktop(QString(R"({"applications": [{"bundleIdentifier": "com.example.Slow",
        "name": "Slow", "running": true, "pid": 760,
        "menuBar": [{"title": "File", "items": [{"title": "%1"}, {"title": "bcd"}]}]}]})")
                    .arg(slowTitle));
    const auto slow = runningApplicationForTarget("com.example.Slow");
    const std::string notFound = "error: The requested menu item couldn't be found";
    const struct {
        QString pattern;
        std::string expected;
    } cases[] = {
        {"^(?:(a|aa)+b|a)", notFound},
        // A pattern cannot lift the limit with a setting of its own.
        {"(*LIMIT_MATCH=10000000)^(?:(a|aa)+b|a)", notFound},
        {"(*LIMIT_MATCH=10000000)(*UCP)^(?:(a|aa)+b|a)", notFound},
        // Quick patterns and the pattern's own settings still work.
        {"^a+c$", "File > " + slowTitle.toStdString()},
        {"(*UCP)^\\w+c$", "File > " + slowTitle.toStdString()},
        {"(*LIMIT_MATCH=10000000)^bc", "File > bcd"},
    };
    // Every case searches both File items case-sensitively with the regex filter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(
            describe(findMenuItemByTitle(slow, c.pattern, false, StringFilterEnum::regex, {})),
            c.expected);
    }
}

}  // namespace
