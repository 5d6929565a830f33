#include "Core/Services/TextComparison.h"

#include <QTextBoundaryFinder>

namespace {

// Whether a part of a text starts and ends between two characters as the user sees them
// (grapheme clusters): a base letter is no match without its marks, nor half of a flag or of
// an emoji with its skin tone.
class CharacterBoundaries {
public:
    explicit CharacterBoundaries(const QString& text)
        : finder_(QTextBoundaryFinder::Grapheme, text) {}

    bool enclose(qsizetype from, qsizetype to) { return isBoundary(from) && isBoundary(to); }

private:
    bool isBoundary(qsizetype position) {
        finder_.setPosition(position);
        return finder_.isAtBoundary();
    }

    QTextBoundaryFinder finder_;
};

// The two tests below are out of line, as most titles are refused before they are asked.

[[gnu::noinline]] bool onCharacterBoundaries(const QString& text, qsizetype from, qsizetype to) {
    return CharacterBoundaries(text).enclose(from, to);
}

// Each occurrence in turn, until one lies on character boundaries. A wanted mark may occur at
// every place of a long title and on no boundary: the stop is checked at each.
[[gnu::noinline]] bool containsOnBoundaries(const QString& text, const QString& wanted,
                                            const std::stop_token& stop) {
    CharacterBoundaries boundaries(text);
    for (qsizetype at = text.indexOf(wanted); at >= 0 && !stop.stop_requested();
         at = text.indexOf(wanted, at + 1))
        if (boundaries.enclose(at, at + wanted.size())) return true;
    return false;
}

}  // namespace

TextComparison::TextComparison(const QString& wanted, TextMatch match,
                               Qt::CaseSensitivity caseSensitivity)
    : wanted_(wanted, caseSensitivity), match_(match) {}

bool TextComparison::matches(const ComparableText& text, std::stop_token stop) const {
    Q_ASSERT(text.caseSensitivity() == caseSensitivity());
    if (!text.isComplete() || stop.stop_requested()) return false;
    const QString& title = text.form();
    const QString& wanted = wanted_.form();
    // The empty text is found at position 0 of every title, which an empty title has no
    // character boundary to confirm.
    if (wanted.isEmpty() && match_ != TextMatch::equals) return true;
    switch (match_) {
        case TextMatch::equals:
            return title == wanted;
        case TextMatch::beginsWith:
            return title.startsWith(wanted) && onCharacterBoundaries(title, 0, wanted.size());
        case TextMatch::endsWith:
            return title.endsWith(wanted) &&
                   onCharacterBoundaries(title, title.size() - wanted.size(), title.size());
        case TextMatch::contains:
            return title.contains(wanted) && containsOnBoundaries(title, wanted, stop);
    }
    return false;
}

bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity) {
    return TextComparison(wanted, match, caseSensitivity)
        .matches(ComparableText(text, caseSensitivity));
}
