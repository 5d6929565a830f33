// The button search inside a window.

#include <algorithm>
#include <set>
#include <utility>

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeButton.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/TextComparison.h"

using Platform::AXElement;

std::vector<AXElement> AxeWindow::buttonElements(const AXElement& root,
                                                 AxeVisitBudget& budget) const {
    // Another application's tree: a visited set stops cycles and the depth limit stops endless
    // nesting; the explicit stack keeps a deep tree off the call stack.
    std::vector<AXElement> buttons;
    // An element already seen is skipped before it costs budget, so a cycle charges each element
    // once.
    std::set<AXElement> visited;
    std::vector<std::pair<AXElement, int>> pending{{root, 0}};
    while (!pending.empty()) {
        // The pair is copied before pop_back, because a reference to back() would dangle after it.
        const auto [element, depth] = pending.back();
        pending.pop_back();
        if (!visited.insert(element).second) continue;
        // When the budget ends, by limit or stop, the loop stops and the buttons collected so far
        // are returned.
        if (!budget.visit()) break;
        if (copyStringAttribute(element, "AXRole").value_or(QString()) == "AXButton")
            buttons.push_back(element);
        // An element at the limit is still checked as a button but its children are not read: with
        // limit 200, depth 200 is included and depth 201 never is.
        if (depth >= maxButtonSearchDepth) continue;
        const auto children =
            copyElementArrayAttribute(element, "AXChildren").value_or(std::vector<AXElement>());
        // Children are pushed in reverse so the first child pops first: root, first child and its
        // subtree, then the second child.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }
    return buttons;
}

std::expected<std::shared_ptr<AxeButton>, AxeError> AxeWindow::findButton(const QString& title,
                                                                          bool partialMatch,
                                                                          bool acceptFirst,
                                                                          std::stop_token stop) {
    const TextComparison comparison(title, partialMatch ? TextMatch::contains : TextMatch::equals,
                                    Qt::CaseSensitive);
    const auto isKnownBy = [&](const AxeButton& button) {
        return std::ranges::any_of(button.possibleTitleValues(), [&](const QString& known) {
            // The stop token goes into the comparison so comparing long titles can end early.
            return comparison.matches(ComparableText(known, Qt::CaseSensitive, stop), stop);
        });
    };

    // The budget ends endless trees; the buttons it reached still count. A stopped run, during
    // the walk or after it, clicks nothing.
    AxeVisitBudget budget(QStringLiteral("button search"), stop, AxeVisitBudget::maxElementsVisited,
                          QStringLiteral("only the buttons seen so far count"));
    const auto buttons = buttonElements(element_, budget);
    std::vector<std::shared_ptr<AxeButton>> matches;
    for (const auto& element : buttons) {
        // Checked for each element, since making a button and reading its titles query the other
        // application; a stop after the walk also gives buttonNotFound, even with matches already
        // found.
        if (stop.stop_requested()) return std::unexpected(AxeError::buttonNotFound);
        if (auto button = AxeButton::make(app_, element); button && isKnownBy(*button))
            matches.push_back(std::move(button));
    }

    // No match gives buttonNotFound; acceptFirst takes the first match in walk order, enabled or
    // not; otherwise the first enabled one, where an unreadable AXEnabled counts as disabled, and
    // none enabled gives buttonInactive.
    if (matches.empty()) return std::unexpected(AxeError::buttonNotFound);
    if (acceptFirst) return matches.front();
    for (const auto& button : matches)
        if (copyBoolAttribute(button->element(), "AXEnabled").value_or(false)) return button;
    return std::unexpected(AxeError::buttonInactive);
}
