#include "Core/Services/TitlePattern.h"

namespace {

// The pattern with the engine's step limit lowered to maxStepsPerTitle. The engine takes the
// last of the settings that open a pattern, so the limit goes after the pattern's own.
QString withStepLimit(const QString& pattern) {
    static const QRegularExpression openingSettings(
        QStringLiteral("^(?:\\(\\*(?:UTF|UCP|NOTEMPTY(?:_ATSTART)?|NO_[A-Z_]+|LIMIT_[A-Z]+=\\d+|"
                       "CR|LF|CRLF|ANYCRLF|ANY|NUL|BSR_[A-Z]+)\\))*"));
    const auto settings = openingSettings.match(pattern).capturedLength();
    return pattern.first(settings) +
           QStringLiteral("(*LIMIT_MATCH=%1)").arg(TitlePattern::maxStepsPerTitle) +
           pattern.sliced(settings);
}

}  // namespace

TitlePattern::TitlePattern(const QString& pattern, Qt::CaseSensitivity caseSensitivity)
    : expression_(withStepLimit(pattern), caseSensitivity == Qt::CaseInsensitive
                                              ? QRegularExpression::CaseInsensitiveOption
                                              : QRegularExpression::NoPatternOption) {}

bool TitlePattern::foundIn(const QString& title) const {
    // A search that runs out of steps ends without a match.
    return expression_.isValid() && expression_.match(title).hasMatch();
}
