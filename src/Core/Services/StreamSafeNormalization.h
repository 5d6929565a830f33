#pragma once

#include <QString>
#include <optional>
#include <stop_token>

// The canonical composition (NFC) of a text that another application wrote, in time in
// proportion to its length however it is composed, and stopping when asked.
//
// Normalising sorts each run of combining marks, in time in the square of the run's length, and
// the platform's normaliser moves the rest of the text for each letter it decomposes or
// composes. Two steps keep both in bounds:
// - The text is put into the Stream-Safe Text Format of Unicode's normalization annex (UAX #15):
//   once 30 combining marks follow each other (counted in each character's full decomposition),
//   a COMBINING GRAPHEME JOINER (U+034F) goes before the next, which ends the run there and
//   stays in the same character as the user sees it. Real text has far shorter runs and is left
//   as it is; a made-up run of hundreds of marks is sorted thirty at a time. We take the
//   annex's format rather than a bound of our own because it was made for this very purpose
//   and leaves real text alone.
// - The text is normalised piece by piece, split where composition cannot reach from one piece
//   into the next, and the stop is checked after each piece.
//
// Nothing when the stop came first.
std::optional<QString> streamSafeComposition(const QString& text, std::stop_token stop = {});

namespace StreamSafeNormalization {

// The longest run of combining marks left as it is (set by the annex).
inline constexpr int maxNonStartersInARow = 30;
// A piece with no place to split it is cut at this length all the same. Only a made-up text,
// hundreds of vowel signs without a letter between them, has none; its composition across the
// cut may then differ from the platform's.
inline constexpr qsizetype maxPieceLength = 1024;

}  // namespace StreamSafeNormalization
