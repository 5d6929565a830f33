/*
 * The constructor turns the chosen kind into at most one prepared matcher: a text comparison for
 * the four plain kinds, or a compiled pattern for regex. matches tries whichever matcher was made,
 * and with neither, as for noFiltering, every title passes.
 */
#include "Actions/Windows/WindowTitleFilter.h"

namespace {

// noFiltering and regex give no comparison mode, which sends the constructor on to its other
// branches.
std::optional<TextMatch> textMatchOf(WindowTitleFilterEnum selection) {
    switch (selection) {
        case WindowTitleFilterEnum::isExactly:
            return TextMatch::equals;
        case WindowTitleFilterEnum::contains:
            return TextMatch::contains;
        case WindowTitleFilterEnum::beginsWith:
            return TextMatch::beginsWith;
        case WindowTitleFilterEnum::endsWith:
            return TextMatch::endsWith;
        case WindowTitleFilterEnum::noFiltering:
        case WindowTitleFilterEnum::regex:
            break;
    }
    return std::nullopt;
}

}  // namespace

WindowTitleFilter::WindowTitleFilter(const QString& filterText, WindowTitleFilterEnum selection,
                                     bool caseInsensitive) {
    const auto caseSensitivity = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (const auto match = textMatchOf(selection))
        comparison_.emplace(filterText, *match, caseSensitivity);
    else if (selection == WindowTitleFilterEnum::regex)
        pattern_.emplace(filterText, caseSensitivity);
}

bool WindowTitleFilter::matches(const QString& windowTitle, std::stop_token stop) const {
    // The title is prepared with the comparison's own case setting and with the stop, so both
    // texts are treated alike.
    if (comparison_)
        return comparison_->matches(
            ComparableText(windowTitle, comparison_->caseSensitivity(), stop), stop);
    if (pattern_) return pattern_->foundIn(windowTitle);
    return true;
}

// Builds a fresh filter for each title, so the text is prepared or the pattern compiled on every
// call, and matching runs without a stop.
bool matchesTitleFilter(const QString& filterText, WindowTitleFilterEnum selection,
                        bool caseInsensitive, const QString& windowTitle) {
    return WindowTitleFilter(filterText, selection, caseInsensitive).matches(windowTitle);
}
