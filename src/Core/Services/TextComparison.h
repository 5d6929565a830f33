#pragma once

#include <QString>

// Which part of a text must be the wanted text.
enum class TextMatch { equals, beginsWith, endsWith, contains };

// The comparison of titles, as the platform compares texts: canonically equivalent texts are
// the same (a precomposed "é" and "e" followed by a combining acute), and ignoring case
// compares the full Unicode lower-case forms, whatever the user's locale, with ς and σ alike.
// A match starts and ends between whole characters as the user sees them (grapheme clusters).
// The wanted text is prepared once, so a search can compare it with many titles.
class TextComparison {
public:
    TextComparison(const QString& wanted, TextMatch match, Qt::CaseSensitivity caseSensitivity);

    bool matches(const QString& text) const;

private:
    // The form in which texts are compared: as written, lower-cased, or lower-cased with ς
    // taken for σ.
    enum class Form { asWritten, lowerCase, lowerCaseOneSigma };

    static QString comparableForm(const QString& text, Form form);

    QString wanted_;
    TextMatch match_;
    Form form_;
};

// One comparison of a text with the wanted text.
bool textMatches(const QString& text, TextMatch match, const QString& wanted,
                 Qt::CaseSensitivity caseSensitivity);
