// The menu walks read another application's tree: a tree that loops back on itself or nests
// without end must not hang them. The simulated desktop only builds well-formed trees, so these
// tests answer the accessibility calls from a small hand-made tree.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuBar.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Platform/Log/LogCapture.h"

namespace {

using Platform::AXElement;
using Platform::AXError;
using Platform::AXValue;

struct FakeNode {
    QString role;
    QString title;
    std::vector<std::uint64_t> children;
    std::uint64_t parent = 0;
};

// Elements are numbered; ids above the table are made up on the fly by `generate`, so a tree
// can be endless.
class FakeTree : public Platform::AccessibilityProvider {
public:
    std::map<std::uint64_t, FakeNode> nodes;
    std::function<std::optional<FakeNode>(std::uint64_t)> generate;
    // Called before every read, with the number of reads so far.
    std::function<void(int)> onRead;
    int copies = 0;

    AXElement applicationElement(pid_t) override { return AXElement(1); }
    AXElement systemWideElement() override { return {}; }
    AXError copyAttributeValue(const AXElement& element, const QString& attribute,
                               AXValue& value) override {
        if (onRead) onRead(copies);
        ++copies;
        std::optional<FakeNode> node;
        if (auto found = nodes.find(element.id()); found != nodes.end())
            node = found->second;
        else if (generate)
            node = generate(element.id());
        if (!node) return AXError::invalidUIElement;
        if (attribute == "AXRole")
            value = node->role;
        else if (attribute == "AXTitle")
            value = node->title;
        else if (attribute == "AXParent" && node->parent)
            value = AXElement(node->parent);
        else if (attribute == "AXMenuBar" && element.id() == 1)
            value = AXElement(2);
        else if (attribute == "AXChildren") {
            std::vector<AXElement> children;
            for (auto id : node->children) children.emplace_back(id);
            value = children;
        } else
            return AXError::noValue;
        return AXError::success;
    }
    AXError setAttributeValue(const AXElement&, const QString&, const AXValue&) override {
        return AXError::failure;
    }
    AXError performAction(const AXElement&, const QString&) override { return AXError::failure; }
    AXError windowNumber(const AXElement&, std::uint32_t&) override { return AXError::failure; }
    bool isProcessTrusted() override { return true; }
};

class FakeApplication : public Platform::RunningApplication {
public:
    pid_t processIdentifier() const override { return 900; }
    std::optional<QString> bundleIdentifier() const override { return "com.example.Loop"; }
    std::optional<QString> localizedName() const override { return "Loop"; }
    Platform::ActivationPolicy activationPolicy() const override {
        return Platform::ActivationPolicy::regular;
    }
    bool isFinishedLaunching() const override { return true; }
    bool activate() override { return true; }
};

class MenuWalkGuard : public ::testing::Test {
protected:
    void SetUp() override {
        tree = std::make_shared<FakeTree>();
        tree->nodes[1] = {"AXApplication", "Loop", {}, 0};
        tree->nodes[2] = {"AXMenuBar", "", {3}, 1};
        previous = Platform::accessibilityProvider();
        Platform::setAccessibilityProvider(tree);
        app = AxeApp::make(std::make_shared<FakeApplication>());
    }
    void TearDown() override { Platform::setAccessibilityProvider(previous); }

    std::shared_ptr<Platform::AccessibilityProvider> previous;

    std::shared_ptr<FakeTree> tree;
    std::shared_ptr<AxeApp> app;
    AxeVisitBudget budget{"test walk", {}};
};

TEST_F(MenuWalkGuard, ParentLoopEndsThePathWalk) {
    // File (3) opens menu 4 holding item 5, which opens menu 6 holding item 7, whose menu claims
    // to be 4 again; 4's parent is 7.
    tree->nodes[3] = {"AXMenuBarItem", "File", {4}, 2};
    tree->nodes[4] = {"AXMenu", "", {5}, 7};
    tree->nodes[5] = {"AXMenuItem", "Recent", {6}, 4};
    tree->nodes[6] = {"AXMenu", "", {7}, 5};
    tree->nodes[7] = {"AXMenuItem", "Again", {4}, 6};
    EXPECT_EQ(menuPathSegments(AXElement(5), budget), QStringList({"Again", "Recent"}));
}

TEST_F(MenuWalkGuard, EndlessParentChainStopsAtTheDepthLimit) {
    tree->generate = [](std::uint64_t id) -> std::optional<FakeNode> {
        if (id < 100) return std::nullopt;
        return FakeNode{"AXMenuItem", QString("Level %1").arg(id), {}, id + 1};
    };
    const auto segments = menuPathSegments(AXElement(100), budget);
    ASSERT_TRUE(segments);
    // The element itself and the items above it, maxMenuDepth levels in all.
    EXPECT_EQ(segments->size(), maxMenuDepth);
    EXPECT_EQ(segments->last(), "Level 100");
}

TEST_F(MenuWalkGuard, ChildLoopEndsTheTitleSearch) {
    tree->nodes[3] = {"AXMenuBarItem", "File", {4}, 2};
    tree->nodes[4] = {"AXMenu", "", {5, 8}, 3};
    tree->nodes[5] = {"AXMenuItem", "Recent", {6}, 4};
    tree->nodes[6] = {"AXMenu", "", {3}, 5};  // back to the top-level menu
    tree->nodes[8] = {"AXMenuItem", "Close", {}, 4};
    const auto menuBar = app->menuBar();
    ASSERT_TRUE(menuBar);
    EXPECT_EQ(
        menuBar->menuItemWithTitle("Missing", StringFilterEnum::contains, false, budget).error(),
        AxeError::menuItemNotFound);
    // The item after the loop is still found.
    const auto close =
        menuBar->menuItemWithTitle("Close", StringFilterEnum::isExactly, false, budget);
    ASSERT_TRUE(close);
    EXPECT_EQ(close.value()->element(), AXElement(8));
}

TEST_F(MenuWalkGuard, ItemsThatOpenTheirOwnMenuAgainAreSearchedOnce) {
    // Recent opens menu 6, whose two items each open menu 6 again: walked without the loop
    // check, the two of them would double at every level and spend the budget before Close.
    tree->nodes[3] = {"AXMenuBarItem", "File", {4}, 2};
    tree->nodes[4] = {"AXMenu", "", {5, 8}, 3};
    tree->nodes[5] = {"AXMenuItem", "Recent", {6}, 4};
    tree->nodes[6] = {"AXMenu", "", {9, 10}, 5};
    tree->nodes[9] = {"AXMenuItem", "Again", {6}, 6};
    tree->nodes[10] = {"AXMenuItem", "And again", {6}, 6};
    tree->nodes[8] = {"AXMenuItem", "Close", {}, 4};
    const auto menuBar = app->menuBar();
    ASSERT_TRUE(menuBar);
    const auto close =
        menuBar->menuItemWithTitle("Close", StringFilterEnum::isExactly, false, budget);
    ASSERT_TRUE(close);
    EXPECT_EQ(close.value()->path(), "File > Close");
    EXPECT_FALSE(budget.ended());
}

TEST_F(MenuWalkGuard, EndlessNestingStopsTheTitleSearch) {
    // Every item opens a menu holding one more item, without end.
    tree->nodes[3] = {"AXMenuBarItem", "File", {100}, 2};
    tree->generate = [](std::uint64_t id) -> std::optional<FakeNode> {
        if (id < 100) return std::nullopt;
        if (id % 2 == 0) return FakeNode{"AXMenu", "", {id + 1}, id - 1};
        return FakeNode{"AXMenuItem", "Deeper", {id + 1}, id - 1};
    };
    const auto menuBar = app->menuBar();
    ASSERT_TRUE(menuBar);
    EXPECT_EQ(
        menuBar->menuItemWithTitle("Bottom", StringFilterEnum::isExactly, false, budget).error(),
        AxeError::menuItemNotFound);
    EXPECT_LT(tree->copies, 10 * maxMenuDepth);
}

// An application that hands out fresh elements on every read: each menu holds two items, each
// item opens a fresh menu. Element ids above 100 carry their kind in the lowest bit. After
// `answered` reads it stops answering, so that a walk without a budget ends too.
void makeEndlessFreshMenus(FakeTree& tree, int answered) {
    tree.nodes[3] = {"AXMenuBarItem", "File", {100}, 2};
    auto next = std::make_shared<std::uint64_t>(100);
    tree.generate = [&tree, next, answered](std::uint64_t id) -> std::optional<FakeNode> {
        if (id < 100 || tree.copies > answered) return std::nullopt;
        const auto fresh = [next](std::uint64_t kind) { return (++*next << 1) | kind; };
        if ((id & 1) == 0) return FakeNode{"AXMenu", "", {fresh(1), fresh(1)}, 3};
        return FakeNode{"AXMenuItem", "Item", {fresh(0)}, 3};
    };
}

TEST_F(MenuWalkGuard, FreshElementsOnEveryReadEndTheTitleSearchAtItsBudget) {
    constexpr int answered = 20 * int(AxeVisitBudget::maxElementsVisited);
    makeEndlessFreshMenus(*tree, answered);
    Platform::LogCapture capture;
    EXPECT_EQ(findMenuItemByTitle(std::make_shared<FakeApplication>(), "Missing", false,
                                  StringFilterEnum::contains, {})
                  .error(),
              AxeError::menuItemNotFound);
    EXPECT_LT(tree->copies, answered);
    EXPECT_EQ(capture.messages(Platform::LogLevel::error, "AxeVisitBudget"),
              std::vector<QString>{"The menu title search gave up after visiting 100000 elements "
                                   "of the application's tree; nothing found"});
}

TEST_F(MenuWalkGuard, AStopRequestedDuringTheSearchEndsIt) {
    makeEndlessFreshMenus(*tree, 1'000'000);
    std::stop_source stop;
    tree->onRead = [&](int reads) {
        if (reads == 50) stop.request_stop();
    };
    Platform::LogCapture capture;
    EXPECT_EQ(findMenuItemByTitle(std::make_shared<FakeApplication>(), "Missing", false,
                                  StringFilterEnum::contains, stop.get_token())
                  .error(),
              AxeError::menuItemNotFound);
    EXPECT_LT(tree->copies, 60);
    // A stop is no fault of the application's: nothing is logged.
    EXPECT_TRUE(capture.messages(Platform::LogLevel::error, "AxeVisitBudget").empty());
}

TEST_F(MenuWalkGuard, TheBudgetCountsEveryElementTheLookUpReads) {
    // The search reads File, its menu, A and B; the walk up reads the menu, File and the bar.
    tree->nodes[2].children = {3};
    tree->nodes[3] = {"AXMenuBarItem", "File", {4}, 2};
    tree->nodes[4] = {"AXMenu", "", {5, 6}, 3};
    tree->nodes[5] = {"AXMenuItem", "A", {}, 4};
    tree->nodes[6] = {"AXMenuItem", "B", {}, 4};
    const auto menuBar = app->menuBar();
    ASSERT_TRUE(menuBar);
    for (const std::size_t limit : {std::size_t(7), std::size_t(6)}) {
        SCOPED_TRACE(limit);
        AxeVisitBudget byTitle("test walk", {}, limit);
        const auto found =
            menuBar->menuItemWithTitle("B", StringFilterEnum::isExactly, false, byTitle);
        AxeVisitBudget byPath("test walk", {}, limit);
        const auto walked = menuBar->menuItemAtPath({"File", "B"}, false, byPath);
        if (limit == 7) {
            ASSERT_TRUE(found);
            EXPECT_EQ(found.value()->path(), "File > B");
            ASSERT_TRUE(walked);
            EXPECT_EQ(walked.value()->path(), "File > B");
        } else {
            EXPECT_EQ(found.error(), AxeError::menuItemNotFound);
            EXPECT_EQ(walked.error(), AxeError::menuItemNotFound);
        }
    }
}

TEST_F(MenuWalkGuard, AStopEndsARegularExpressionSearchBetweenTitles) {
    // A thousand items whose titles each keep the pattern busy up to the engine's limit.
    tree->nodes[3] = {"AXMenuBarItem", "File", {4}, 2};
    tree->nodes[4] = {"AXMenu", "", {}, 3};
    for (std::uint64_t id = 100; id < 1100; ++id) {
        tree->nodes[4].children.push_back(id);
        tree->nodes[id] = {"AXMenuItem", QString(40, 'a') + "b", {}, 4};
    }
    std::stop_source stop;
    tree->onRead = [&](int reads) {
        if (reads == 10) stop.request_stop();
    };
    const auto menuBar = app->menuBar();
    ASSERT_TRUE(menuBar);
    AxeVisitBudget stoppable("test walk", stop.get_token());
    EXPECT_EQ(
        menuBar->menuItemWithTitle("(a|aa)+$", StringFilterEnum::regex, false, stoppable).error(),
        AxeError::menuItemNotFound);
    EXPECT_LT(tree->copies, 20);
}

}  // namespace
