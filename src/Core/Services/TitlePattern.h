#pragma once

#include <QRegularExpression>
#include <QString>

// A regular expression that the user wrote, searched for anywhere in the titles of another
// application (menu items, windows). The engine may take at most maxStepsPerTitle steps on one
// title, and the pattern's own settings cannot raise that: a title that needs more does not
// match, and neither does any title when the pattern does not compile.
class TitlePattern {
public:
    // A few milliseconds of matching.
    static constexpr int maxStepsPerTitle = 1'000'000;

    // The pattern keeps its letter case and ignores case by option: lowercasing it would turn
    // escapes such as \S, \W or \D into their opposites.
    TitlePattern(const QString& pattern, Qt::CaseSensitivity caseSensitivity);

    bool foundIn(const QString& title) const;

private:
    QRegularExpression expression_;
};
