// Buttons: titles, the walk of a window's tree and the button search.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeButton.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Platform/Log/LogCapture.h"
#include "support/SimulatedDesktopFixture.h"
#include "support/TamperedAccessibility.h"

namespace {

using Platform::AXElement;
using Platform::AXError;
using Platform::AXValue;

// Descendants of window 77 in depth-first order, as "window:77/element:<index>" names them:
// 0 Save (disabled), 1 group, 2 button known by its description, 3 Inner (AXEnabled unreadable),
// 4 Save (enabled), 5 button known by its label, 6 and 7 Off (disabled), 8 a text area.
const char* kFormDesktop = R"json({"applications": [{
    "bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
    "windows": [{"number": 77, "title": "Compose", "children": [
      {"role": "AXButton", "title": "Save", "enabled": false},
      {"role": "AXGroup", "children": [
        {"role": "AXButton", "description": "Save draft", "children": [
          {"role": "AXButton", "title": "Inner"}]},
        {"role": "AXButton", "title": "Save", "enabled": true}]},
      {"role": "AXButton", "labelValue": "Cancel"},
      {"role": "AXButton", "title": "Off", "enabled": false},
      {"role": "AXButton", "title": "Off", "enabled": false},
      {"role": "AXTextArea", "value": "Save"}
    ]}],
    "faults": [{"element": "window:77/button:Inner", "attribute": "AXEnabled",
                "value": "yes"}]}]})json";

// Tests how AxeWindow finds buttons. buttonElements walks a subtree depth first and lists each
// button before its descendants. findButton compares each button's title, label and description
// with the request, and prefers an enabled match unless the first match is accepted. SetUp loads
// window 77, whose nine descendants are reached by "element:<index>" paths, and describe maps a
// result back to those indices or to its error message. Later tests swap in a
// TamperedAccessibility provider that intercepts reads to build cycles, endless chains and trees
// larger than the visit budget, and they check how stop tokens and AxeVisitBudget end the walk.
class AxeButtonTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        // The fault makes the Inner button's AXEnabled read return a string instead of a bool.
        loadDesktop(kFormDesktop);
        app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
        // A failing ASSERT in SetUp skips the test body, so no test runs without window 77.
        window = app->windowWithID(77);
        ASSERT_TRUE(window);
    }
    AXElement descendant(int index) const {
        // Indices follow the depth-first order listed above the desktop, so 0 to 8 cover every
        // descendant of window 77.
        return element(QString("window:77/element:%1").arg(index));
    }
    // "element:<index>" of a descendant, or the error's message.
    std::string describe(const std::expected<std::shared_ptr<AxeButton>, AxeError>& found) const {
        // Errors print as their raw text, so rows compare against the same messages users see.
        if (!found) return found.error().rawValue().toStdString();
        // The window has nine descendants; any element found beyond them, such as a made-up one,
        // prints as outside the window.
        for (int i = 0; i < 9; ++i)
            if (descendant(i) == found.value()->element()) return "element:" + std::to_string(i);
        return "an element outside the window";
    }

    std::shared_ptr<AxeApp> app;
    std::shared_ptr<AxeWindow> window;
    // A budget with the default limit, shared by the direct buttonElements calls in each test;
    // this window's ten elements stay well under it.
    AxeVisitBudget budget{"test walk", {}};
};

TEST_F(AxeButtonTest, ButtonElementsListEachButtonBeforeItsInsides) {
    // The group (1) and the text area (8) are left out. The Inner button (3) follows its parent
    // button (2), which shows that the walk also goes inside buttons.
    const std::vector<AXElement> expected = {descendant(0), descendant(2), descendant(3),
                                             descendant(4), descendant(5), descendant(6),
                                             descendant(7)};
    EXPECT_EQ(window->buttonElements(window->element(), budget), expected);
    // A walk that starts at a button lists that button first.
    EXPECT_EQ(window->buttonElements(descendant(2), budget),
              (std::vector<AXElement>{descendant(2), descendant(3)}));
    // A leaf that is not a button yields an empty list.
    EXPECT_TRUE(window->buttonElements(descendant(8), budget).empty());
}

TEST_F(AxeButtonTest, PossibleTitlesAreTitleLabelAndDescription) {
    // The list is always title, label value, description, with an empty string for each one the
    // button lacks.
    EXPECT_EQ(AxeButton::make(app, descendant(2))->possibleTitleValues(),
              (QStringList{"", "", "Save draft"}));
    EXPECT_EQ(AxeButton::make(app, descendant(5))->possibleTitleValues(),
              (QStringList{"", "Cancel", ""}));
    // make refuses roles other than buttons by returning null.
    EXPECT_EQ(AxeButton::make(app, descendant(1)), nullptr);  // a group
    EXPECT_EQ(AxeButton::make(app, descendant(8)), nullptr);  // a text area

    // Kept for the wrapper's life.
    const auto button = AxeButton::make(app, descendant(0));
    EXPECT_EQ(button->possibleTitleValues(), (QStringList{"Save", "", ""}));
    const auto id = descendant(0).id();
    // Renaming the node in the simulated state changes what later reads see, but not the list the
    // existing wrapper already holds.
    desktop().withState(
        [&](Platform::Simulated::DesktopState& s) { s.node(id)->title = "Renamed"; });
    EXPECT_EQ(button->possibleTitleValues(), (QStringList{"Save", "", ""}));
    EXPECT_EQ(AxeButton::make(app, descendant(0))->possibleTitleValues(),
              (QStringList{"Renamed", "", ""}));
}

struct SearchCase {
    const char* title;
    bool partialMatch;
    bool acceptFirst;
    const char* expected;
};

TEST_F(AxeButtonTest, FindButtonChoosesByMatchAndEnabledState) {
    const char* notFound = "The requested button couldn't be found";
    const char* inactive = "The requested button is not active or enabled";
    // With partial matching, the request may appear anywhere inside a title. "Sav" without
    // acceptFirst gives 2, not 4, because 0 is disabled and "Save draft" (2) is the first enabled
    // match in walk order. When every match is disabled, as with the two Off buttons, the error
    // says so instead of "not found".
    const SearchCase cases[] = {
        // The first match is disabled: the first enabled one wins, unless the first is accepted.
        {"Save", false, false, "element:4"},
        {"Save", false, true, "element:0"},
        // Exact matches on the description and the label.
        {"Save draft", false, false, "element:2"},
        {"Cancel", false, false, "element:5"},
        {"draft", false, false, notFound},
        {"draft", true, false, "element:2"},
        {"Sav", true, false, "element:2"},
        {"Sav", true, true, "element:0"},
        // Case-sensitive, and a text area is no button.
        {"save", true, false, notFound},
        {"Off", false, false, inactive},
        {"Off", false, true, "element:6"},
        // An unreadable AXEnabled counts as disabled.
        {"Inner", false, false, inactive},
        {"Nothing", true, true, notFound},
    };
    // Every row passes an empty stop token, so only matching and enabled state decide the result.
    for (const auto& c : cases)
        EXPECT_EQ(describe(window->findButton(c.title, c.partialMatch, c.acceptFirst, {})),
                  c.expected)
            << c.title << (c.partialMatch ? " partial" : "") << (c.acceptFirst ? " first" : "");
}

TEST_F(AxeButtonTest, TitlesCompareAsCanonicallyEquivalentTexts) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.bistro", "running": true,
        "pid": 520, "windows": [{"number": 90, "title": "Order", "children": [
          {"role": "AXButton", "title": "Cafe\u0301"},
          {"role": "AXButton", "description": "Cr\u00e8me bru\u0302le\u0301e"}]}]}]})");
    const auto bistro = AxeApp::make(runningApplicationForTarget("com.example.bistro"));
    const auto order = bistro->windowWithID(90);
    ASSERT_TRUE(order);
    const auto titleOf = [&](const QString& title, bool partialMatch) -> std::string {
        const auto found = order->findButton(title, partialMatch, true, {});
        if (!found) return found.error().rawValue().toStdString();
        // Joining the three possible titles with bars shows which field matched; a description
        // match sits after two bars.
        return found.value()->possibleTitleValues().join("|").toStdString();
    };
    EXPECT_EQ(titleOf("Caf\u00e9", false), "Cafe\u0301||");
    // Partial matches work across forms too: a decomposed è in the request matches the single
    // character in the description, and the reverse holds for û and é.
    EXPECT_EQ(titleOf("Cre\u0300me", true), "||Cr\u00e8me bru\u0302le\u0301e");
    EXPECT_EQ(titleOf("br\u00fbl\u00e9e", true), "||Cr\u00e8me bru\u0302le\u0301e");
    EXPECT_EQ(titleOf("Cafe", true), "The requested button couldn't be found");
}

using Tampered = TestSupport::TamperedAccessibility;

TEST_F(AxeButtonTest, ACycleInTheTreeIsWalkedOnce) {
    // The inner button and the group both list the window again among their children.
    const auto inner = Platform::accessibilityProvider();
    const AXElement windowElement = window->element();
    const std::set<AXElement> looping = {descendant(1), descendant(3)};
    Platform::setAccessibilityProvider(std::make_shared<Tampered>(
        inner, [=](const AXElement& e, const QString& a, AXValue& v) -> std::optional<AXError> {
            // Returning nullopt hands the read to the inner provider; only the children of the
            // group and of Inner are altered.
            if (a != "AXChildren" || !looping.contains(e)) return std::nullopt;
            AXValue real;
            const AXError status = inner->copyAttributeValue(e, a, real);
            auto children = std::get<std::vector<AXElement>>(real);
            // Appending the window creates a cycle back to the walk's root.
            children.push_back(windowElement);
            v = children;
            return status;
        }));

    // Still seven buttons, and the search still picks element 4, so the cycle does not make the
    // walk visit elements twice.
    EXPECT_EQ(window->buttonElements(windowElement, budget).size(), 7u);
    EXPECT_EQ(describe(window->findButton("Save", false, false, {})), "element:4");
}

TEST_F(AxeButtonTest, AnEndlesslyDeepTreeIsCutOff) {
    // Below the window hangs an endless chain of made-up buttons, each the only child of the last.
    constexpr std::uint64_t firstMadeUp = 1'000'000;
    const auto inner = Platform::accessibilityProvider();
    const AXElement windowElement = window->element();
    Platform::setAccessibilityProvider(std::make_shared<Tampered>(
        inner, [=](const AXElement& e, const QString& a, AXValue& v) -> std::optional<AXError> {
            if (e == windowElement && a == "AXChildren") {
                // The window's real children are replaced by the head of the chain.
                v = std::vector<AXElement>{AXElement(firstMadeUp)};
                return AXError::success;
            }
            // Elements below firstMadeUp other than the window read normally.
            if (e.id() < firstMadeUp) return std::nullopt;
            if (a == "AXRole")
                v = QString("AXButton");
            else if (a == "AXChildren")
                v = std::vector<AXElement>{AXElement(e.id() + 1)};
            else if (a == "AXTitle")
                v = QString("Deep");
            else
                return AXError::attributeUnsupported;
            return AXError::success;
        }));

    const auto buttons = window->buttonElements(windowElement, budget);
    // The walk stops at maxButtonSearchDepth levels, so exactly that many chain buttons are
    // listed, starting with the head.
    ASSERT_EQ(buttons.size(), std::size_t(AxeWindow::maxButtonSearchDepth));
    EXPECT_EQ(buttons.front(), AXElement(firstMadeUp));
    // No chain button has this title, so the search cut off at the depth limit finds nothing.
    EXPECT_EQ(describe(window->findButton("Nothing", false, false, {})),
              "The requested button couldn't be found");
    // acceptFirst is needed here: the chain buttons' AXEnabled read is unsupported, and an
    // unreadable AXEnabled counts as disabled. The match is a chain button, which describe cannot
    // map to the window's descendants.
    EXPECT_EQ(describe(window->findButton("Deep", false, true, {})),
              "an element outside the window");
}

TEST_F(AxeButtonTest, FreshElementsOnEveryReadEndTheSearchAtItsBudget) {
    // Below the window, every read of a group's children hands out two fresh groups. After
    // `answered` reads the application stops answering, so that a walk without a budget ends.
    constexpr std::uint64_t firstMadeUp = 1'000'000;
    // The read cap is twenty budgets' worth, so a walk that keeps to its budget ends long before
    // the application stops answering.
    constexpr int answered = 20 * int(AxeVisitBudget::maxElementsVisited);
    // The lambda captures by value and is not mutable, so the counters live behind shared_ptrs
    // that it can still change and that the test reads afterwards.
    auto next = std::make_shared<std::uint64_t>(firstMadeUp);
    auto reads = std::make_shared<int>(0);
    const auto inner = Platform::accessibilityProvider();
    const AXElement windowElement = window->element();
    Platform::setAccessibilityProvider(std::make_shared<Tampered>(
        inner, [=](const AXElement& e, const QString& a, AXValue& v) -> std::optional<AXError> {
            // Once the cap is passed, every read fails.
            if (++*reads > answered) return AXError::cannotComplete;
            // The window's own reads are tampered here as well, so its children are made-up groups
            // from the start.
            if (e != windowElement && e.id() < firstMadeUp) return std::nullopt;
            if (a == "AXChildren")
                v = std::vector<AXElement>{AXElement(++*next), AXElement(++*next)};
            else if (a == "AXRole")
                v = QString("AXGroup");
            else
                return AXError::attributeUnsupported;
            return AXError::success;
        }));

    Platform::LogCapture capture;
    // No button exists anywhere in this tree, so only the budget ends the search, as the read
    // count below confirms.
    EXPECT_EQ(describe(window->findButton("Save", false, true, {})),
              "The requested button couldn't be found");
    EXPECT_LT(*reads, answered);
    // One error is logged under AxeVisitBudget, giving the number of elements the budget allowed.
    EXPECT_EQ(capture.messages(Platform::LogLevel::error, "AxeVisitBudget"),
              std::vector<QString>{"The button search gave up after visiting 100000 elements of "
                                   "the application's tree; only the buttons seen so far count"});
}

TEST_F(AxeButtonTest, ASearchCutShortChoosesAmongTheButtonsSeenSoFar) {
    // After the window's own nine descendants come 150,000 made-up enabled buttons "B<n>". The
    // budget covers the window, its nine descendants and B0 to B99989.
    constexpr std::uint64_t firstMadeUp = 1'000'000;
    constexpr std::uint64_t madeUp = 150'000;
    const auto inner = Platform::accessibilityProvider();
    const AXElement windowElement = window->element();
    Platform::setAccessibilityProvider(std::make_shared<Tampered>(
        inner, [=](const AXElement& e, const QString& a, AXValue& v) -> std::optional<AXError> {
            if (e == windowElement && a == "AXChildren") {
                AXValue real;
                (void)inner->copyAttributeValue(e, a, real);
                auto children = std::get<std::vector<AXElement>>(real);
                // The made-up buttons come after the real children, so the walk reaches them only
                // once all nine real descendants have been visited.
                for (std::uint64_t n = 0; n < madeUp; ++n) children.emplace_back(firstMadeUp + n);
                v = children;
                return AXError::success;
            }
            if (e.id() < firstMadeUp) return std::nullopt;
            if (a == "AXRole")
                v = QString("AXButton");
            else if (a == "AXTitle")
                v = QString("B%1").arg(e.id() - firstMadeUp);
            else if (a == "AXEnabled")
                v = true;
            else
                return AXError::attributeUnsupported;
            return AXError::success;
        }));
    const auto found = [&](const QString& title, bool partialMatch, bool acceptFirst) {
        const auto button = window->findButton(title, partialMatch, acceptFirst, {});
        // Made-up buttons print as their title "B<n>"; real ones go through describe.
        if (button && button.value()->element().id() >= firstMadeUp)
            return QString("B%1").arg(button.value()->element().id() - firstMadeUp).toStdString();
        return describe(button);
    };

    // The window, 9 descendants and 99,990 made-up buttons make 100,000 visits, so B99989 is the
    // last one seen and B99990 is never reached, even when the first match is accepted. "B5" as a
    // partial match would also fit B50 and later buttons, but B5 comes first in walk order.
    const SearchCase cases[] = {
        // Matches before the made-up buttons keep their rule: the first enabled one.
        {"Save", false, false, "element:4"},
        {"Off", false, false, "The requested button is not active or enabled"},
        {"B5", true, false, "B5"},
        // The last button the budget reaches, and the first one past it.
        {"B99989", false, false, "B99989"},
        {"B99990", false, true, "The requested button couldn't be found"},
    };
    // The capture stays open for the whole loop, so it collects one message per search.
    Platform::LogCapture capture;
    for (const auto& c : cases)
        EXPECT_EQ(found(c.title, c.partialMatch, c.acceptFirst), c.expected)
            << c.title << (c.partialMatch ? " partial" : "") << (c.acceptFirst ? " first" : "");
    // Each search logs that its walk was cut short.
    EXPECT_EQ(capture.messages(Platform::LogLevel::error, "AxeVisitBudget"),
              std::vector<QString>(std::size(cases),
                                   "The button search gave up after visiting 100000 elements of "
                                   "the application's tree; only the buttons seen so far count"));
}

TEST_F(AxeButtonTest, AStoppedSearchFindsNothing) {
    // The stop is requested before the call, so the search starts already stopped.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(describe(window->findButton("Save", false, true, stop.get_token())),
              "The requested button couldn't be found");
}

TEST_F(AxeButtonTest, AStopDuringTheSearchClicksNoneOfTheButtonsSeenSoFar) {
    // The stop comes while the walk reads the group after the first "Save", or while the titles
    // of the buttons found are compared.
    const auto inner = Platform::accessibilityProvider();
    // Each stop point is a read the search makes: the group's children during the walk, or the
    // first Save's title while titles are compared.
    const struct {
        AXElement element;
        const char* attribute;
    } stopPoints[] = {{descendant(1), "AXChildren"}, {descendant(0), "AXTitle"}};
    for (const auto& point : stopPoints) {
        SCOPED_TRACE(point.attribute);
        std::stop_source stop;
        // Each point gets a fresh provider wrapping the real one, so no earlier point's stop
        // source remains in place.
        Platform::setAccessibilityProvider(std::make_shared<Tampered>(
            inner,
            [=](const AXElement& e, const QString& a, AXValue&) mutable -> std::optional<AXError> {
                // The read itself still goes through to the real provider; only the token changes.
                if (e == point.element && a == point.attribute) stop.request_stop();
                return std::nullopt;
            }));
        // acceptFirst would take the first Save, yet a stop that arrives mid-search makes it
        // report nothing.
        EXPECT_EQ(describe(window->findButton("Save", false, true, stop.get_token())),
                  "The requested button couldn't be found");
    }
}

TEST_F(AxeButtonTest, TheWalkReadsAsManyElementsAsItsBudgetAllows) {
    // The window and its nine descendants: ten elements.
    AxeVisitBudget enough("test walk", {}, 10);
    // A limit of exactly ten visits the whole window and leaves the budget open.
    EXPECT_EQ(window->buttonElements(window->element(), enough).size(), 7u);
    EXPECT_FALSE(enough.ended());
    // Nine is one short of the window's ten elements, so the walk ends early and ended() reports
    // the cut.
    AxeVisitBudget tooSmall("test walk", {}, 9);
    window->buttonElements(window->element(), tooSmall);
    EXPECT_TRUE(tooSmall.ended());
    // The eighth element read is the second button titled Off.
    AxeVisitBudget eight("test walk", {}, 8);
    EXPECT_EQ(window->buttonElements(window->element(), eight).size(), 6u);
}

}  // namespace
