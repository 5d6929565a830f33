#include "Core/Services/ComparableText.h"

#include "Core/Services/StreamSafeNormalization.h"

namespace {

constexpr QChar kFinalSigma(0x03C2);
constexpr QChar kSigma(0x03C3);

// Lower-casing comes first: it can decompose a letter (İ becomes i and a combining dot).
// Lower-cased by the platform, a capital sigma at the end of a word becomes ς, and
// QString::toLower always gives σ: the two compare alike when case is ignored.
QString lowerCased(const QString& text) {
    QString lowered = text.toLower();
    lowered.replace(kFinalSigma, kSigma);
    return lowered;
}

}  // namespace

ComparableText::ComparableText(const QString& text, Qt::CaseSensitivity caseSensitivity,
                               std::stop_token stop)
    : form_(streamSafeComposition(caseSensitivity == Qt::CaseSensitive ? text : lowerCased(text),
                                  std::move(stop))),
      caseSensitivity_(caseSensitivity) {}

const QString& ComparableText::form() const {
    static const QString incomplete;
    return form_ ? *form_ : incomplete;
}
