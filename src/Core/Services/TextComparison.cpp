#include "Core/Services/TextComparison.h"

#include <QTextBoundaryFinder>

namespace {

constexpr QChar kFinalSigma(0x03C2);
constexpr QChar kSigma(0x03C3);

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

// Each occurrence in turn, until one lies on character boundaries.
[[gnu::noinline]] bool containsOnBoundaries(const QString& text, const QString& wanted) {
    CharacterBoundaries boundaries(text);
    for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1))
        if (boundaries.enclose(at, at + wanted.size())) return true;
    return false;
}

}  // namespace

// Lower-casing comes first: it can decompose a letter (İ becomes i and a combining dot).
// Lower-cased by the platform, a capital sigma at the end of a word becomes ς, and
// QString::toLower always gives σ: the two compare alike when case is ignored.
QString TextComparison::comparableForm(const QString& text, Form form) {
    if (form == Form::asWritten) return text.normalized(QString::NormalizationForm_C);
    QString lowered = text.toLower();
    if (form == Form::lowerCaseOneSigma) lowered.replace(kFinalSigma, kSigma);
    return lowered.normalized(QString::NormalizationForm_C);
}

TextComparison::TextComparison(const QString& wanted, TextMatch match,
                               Qt::CaseSensitivity caseSensitivity)
    : wanted_(comparableForm(wanted, caseSensitivity == Qt::CaseSensitive
                                         ? Form::asWritten
                                         : Form::lowerCaseOneSigma)),
      match_(match),
      // Without a sigma in the wanted text, a title's sigmas lie outside any match, so they
      // need no folding.
      form_(caseSensitivity == Qt::CaseSensitive ? Form::asWritten
            : wanted_.contains(kSigma)           ? Form::lowerCaseOneSigma
                                                 : Form::lowerCase) {}

bool TextComparison::matches(const QString& text) const {
    const QString comparable = comparableForm(text, form_);
    switch (match_) {
        case TextMatch::equals:
            return comparable == wanted_;
        case TextMatch::beginsWith:
            return comparable.startsWith(wanted_) &&
                   onCharacterBoundaries(comparable, 0, wanted_.size());
        case TextMatch::endsWith:
            return comparable.endsWith(wanted_) &&
                   onCharacterBoundaries(comparable, comparable.size() - wanted_.size(),
                                         comparable.size());
        case TextMatch::contains:
            return comparable.contains(wanted_) && containsOnBoundaries(comparable, wanted_);
    }
    return false;
}

bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity) {
    return TextComparison(wanted, match, caseSensitivity).matches(text);
}
