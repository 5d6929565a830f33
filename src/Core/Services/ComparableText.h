#pragma once

#include <QString>
#include <optional>
#include <stop_token>

// A text in the form in which titles are compared: lower-cased when case is ignored (with the
// Greek final sigma taken for a sigma) and canonically composed in the stream-safe form, so that
// canonically equivalent texts are the same. Made once per text and search: it costs time in
// proportion to the text's length, and a search compares it as often as it likes.
class ComparableText {
public:
    // A stop that comes while the text is prepared leaves it incomplete, and then it matches
    // nothing.
    ComparableText(const QString& text, Qt::CaseSensitivity caseSensitivity,
                   std::stop_token stop = {});

    bool isComplete() const { return form_.has_value(); }
    // The prepared form; empty when incomplete.
    const QString& form() const;
    Qt::CaseSensitivity caseSensitivity() const { return caseSensitivity_; }

private:
    std::optional<QString> form_;
    Qt::CaseSensitivity caseSensitivity_;
};
