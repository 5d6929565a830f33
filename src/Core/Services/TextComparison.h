#pragma once

#include <QString>
#include <stop_token>

#include "Core/Services/ComparableText.h"

// Which part of a text must be the wanted text.
enum class TextMatch { equals, beginsWith, endsWith, contains };

// The comparison of titles, as the platform compares texts: canonically equivalent texts are
// the same (a precomposed "é" and "e" followed by a combining acute), and ignoring case
// compares the full Unicode lower-case forms, whatever the user's locale, with ς and σ alike.
// A match starts and ends between whole characters as the user sees them (grapheme clusters);
// the empty text is found at the start of every text. The wanted text is prepared once, and a
// search prepares each title once (ComparableText) for all the comparisons it makes with it.
class TextComparison {
public:
    TextComparison(const QString& wanted, TextMatch match, Qt::CaseSensitivity caseSensitivity);

    // The text must be prepared with this comparison's case sensitivity. An incomplete text
    // matches nothing, and so does any text once the stop has come.
    bool matches(const ComparableText& text, std::stop_token stop = {}) const;

    Qt::CaseSensitivity caseSensitivity() const { return wanted_.caseSensitivity(); }

private:
    ComparableText wanted_;
    TextMatch match_;
};

// One comparison of a text with the wanted text.
bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity);
