#include "Core/Services/TextComparison.h"

#include <QTextBoundaryFinder>

namespace {

// Lower-casing comes first: it can decompose a letter (İ becomes i and a combining dot).
// Lower-cased by the platform, a capital sigma at the end of a word becomes ς, and
// QString::toLower always gives σ: the two compare alike when case is ignored.
QString comparableForm(const QString& text, Qt::CaseSensitivity caseSensitivity) {
    if (caseSensitivity == Qt::CaseSensitive) return text.normalized(QString::NormalizationForm_C);
    QString lowered = text.toLower();
    lowered.replace(QChar(0x03C2), QChar(0x03C3));
    return lowered.normalized(QString::NormalizationForm_C);
}

// Whether the part of a text from `from` to `to` starts and ends between two characters as
// the user sees them (grapheme clusters): a base letter is no match without its marks, nor
// half of a flag or of an emoji with its skin tone. Made only once a match is found.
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

}  // namespace

TextComparison::TextComparison(const QString& wanted, TextMatch match,
                               Qt::CaseSensitivity caseSensitivity)
    : wanted_(comparableForm(wanted, caseSensitivity)),
      match_(match),
      caseSensitivity_(caseSensitivity) {}

bool TextComparison::matches(const QString& text) const {
    const QString comparable = comparableForm(text, caseSensitivity_);
    const qsizetype length = wanted_.size();
    switch (match_) {
        case TextMatch::equals:
            return comparable == wanted_;
        case TextMatch::beginsWith:
            return comparable.startsWith(wanted_) &&
                   CharacterBoundaries(comparable).enclose(0, length);
        case TextMatch::endsWith:
            return comparable.endsWith(wanted_) &&
                   CharacterBoundaries(comparable)
                       .enclose(comparable.size() - length, comparable.size());
        case TextMatch::contains: {
            qsizetype at = comparable.indexOf(wanted_);
            if (at < 0) return false;
            CharacterBoundaries boundaries(comparable);
            for (; at >= 0; at = comparable.indexOf(wanted_, at + 1))
                if (boundaries.enclose(at, at + length)) return true;
            return false;
        }
    }
    return false;
}

bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity) {
    return TextComparison(wanted, match, caseSensitivity).matches(text);
}
