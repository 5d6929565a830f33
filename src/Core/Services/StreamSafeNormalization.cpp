#include "Core/Services/StreamSafeNormalization.h"

#include <QList>
#include <algorithm>

using namespace StreamSafeNormalization;

namespace {

constexpr char32_t kGraphemeJoiner = 0x034F;
// A piece ends at the first place after this length where it can be split: long enough that
// the stop is checked rarely, short enough that the normaliser's moves within it stay cheap.
constexpr qsizetype pieceLength = 256;

bool isNonStarter(char32_t c) {
    return QChar::combiningClass(c) != 0;
}

// Vowel signs and other marks, and the vowel and final Hangul jamo, may compose with the
// letter before them even though they are starters.
bool mayJoinThePrevious(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF);
    }
}

// What the stream-safe process and the split need to know of one character.
struct CharacterShape {
    // Combining marks at the start and end of its compatibility decomposition (NFKD).
    int leadingNonStarters = 0;
    int trailingNonStarters = 0;
    // Its decomposition holds only combining marks, this many.
    bool onlyNonStarters = false;
    int length = 1;
    // The normalisation of what comes before it cannot reach into it or beyond.
    bool startsAPiece = false;
};

CharacterShape shapeOf(char32_t c) {
    CharacterShape shape;
    if (QChar::decompositionTag(c) == QChar::NoDecomposition) {
        const int marks = isNonStarter(c) ? 1 : 0;
        shape = {marks, marks, marks == 1, 1, marks == 0 && !mayJoinThePrevious(c)};
        return shape;
    }
    const QString one = QString::fromUcs4(&c, 1);
    const QString decomposed = one.normalized(QString::NormalizationForm_KD);
    const auto ucs4 = decomposed.toUcs4();
    const auto firstStarter = std::ranges::find_if_not(ucs4, isNonStarter);
    const auto lastStarter = std::ranges::find_if_not(ucs4.rbegin(), ucs4.rend(), isNonStarter);
    shape.leadingNonStarters = int(firstStarter - ucs4.begin());
    shape.trailingNonStarters = int(lastStarter - ucs4.rbegin());
    shape.onlyNonStarters = firstStarter == ucs4.end();
    shape.length = int(ucs4.size());
    // Where the canonical decomposition starts decides whether composition reaches back.
    const char32_t first = QChar::decompositionTag(c) == QChar::Canonical
                               ? one.normalized(QString::NormalizationForm_D).toUcs4().front()
                               : c;
    shape.startsAPiece = !isNonStarter(first) && !mayJoinThePrevious(first);
    return shape;
}

// A text of characters below U+0300, none of them a combining mark, is composed already.
bool isPlainLatin(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x0300; });
}

}  // namespace

std::optional<QString> streamSafeComposition(const QString& text, std::stop_token stop) {
    if (isPlainLatin(text)) return text;
    QString composed;
    composed.reserve(text.size());
    QString piece;
    const auto finishPiece = [&] {
        composed += piece.normalized(QString::NormalizationForm_C);
        piece.clear();
        return !stop.stop_requested();
    };
    int nonStarters = 0;
    char32_t shapeOfCharacter = 0;
    CharacterShape shape = shapeOf(shapeOfCharacter);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype start = at;
        char32_t c = text.at(at++).unicode();
        if (QChar::isHighSurrogate(c) && at < text.size() && text.at(at).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(at++).unicode());
        // Decomposing a character costs more than the rest; a long title repeats its last one.
        if (c != shapeOfCharacter) {
            shape = shapeOf(c);
            shapeOfCharacter = c;
        }
        const bool joinerFirst = nonStarters + shape.leadingNonStarters > maxNonStartersInARow;
        const bool split = piece.size() >= maxPieceLength ||
                           ((joinerFirst || shape.startsAPiece) && piece.size() >= pieceLength);
        if (split && !finishPiece()) return std::nullopt;
        if (joinerFirst) {
            piece += QChar(kGraphemeJoiner);
            nonStarters = 0;
        }
        piece += QStringView(text).sliced(start, at - start);
        nonStarters =
            shape.onlyNonStarters ? nonStarters + shape.length : shape.trailingNonStarters;
    }
    if (!finishPiece()) return std::nullopt;
    return composed;
}
