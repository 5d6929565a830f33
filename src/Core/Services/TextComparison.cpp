#include "Core/Services/TextComparison.h"

namespace {

// Lower-casing comes first: it can decompose a letter (İ becomes i and a combining dot).
QString comparableForm(const QString& text, Qt::CaseSensitivity caseSensitivity) {
    const QString cased = caseSensitivity == Qt::CaseInsensitive ? text.toLower() : text;
    return cased.normalized(QString::NormalizationForm_C);
}

}  // namespace

TextComparison::TextComparison(const QString& wanted, TextMatch match,
                               Qt::CaseSensitivity caseSensitivity)
    : wanted_(comparableForm(wanted, caseSensitivity)),
      match_(match),
      caseSensitivity_(caseSensitivity) {}

bool TextComparison::matches(const QString& text) const {
    const QString comparable = comparableForm(text, caseSensitivity_);
    switch (match_) {
        case TextMatch::equals:
            return comparable == wanted_;
        case TextMatch::beginsWith:
            return comparable.startsWith(wanted_);
        case TextMatch::endsWith:
            return comparable.endsWith(wanted_);
        case TextMatch::contains:
            return comparable.contains(wanted_);
    }
    return false;
}

bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity) {
    return TextComparison(wanted, match, caseSensitivity).matches(text);
}
