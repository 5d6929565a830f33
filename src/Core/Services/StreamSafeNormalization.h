#pragma once

#include <QString>
#include <optional>
#include <stop_token>

// The canonical composition (NFC) of a text that another application wrote, in time in
// proportion to its length however it is composed, and stopping when asked.
//
// Normalising reorders each run of combining marks, which takes time in the square of the run's
// length, and the platform's normaliser also moves the rest of the text for each letter it
// decomposes or composes. So the text is first put into the Stream-Safe Text Format of Unicode's
// normalization annex (UAX #15): after 30 combining marks in a row a COMBINING GRAPHEME JOINER
// (U+034F) is inserted, which ends the reordering there and joins the next mark to the same
// character as the user sees it. No real text has such runs (the longest needs fewer than 30),
// so it is left as it is; a made-up run of hundreds of marks is reordered in runs of 30. The
// annex made the format for this purpose, so it is the standard bound rather than one of ours.
// The text is then normalised piece by piece, split where the composition of one piece cannot
// reach into the next, and the stop is checked between pieces.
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
