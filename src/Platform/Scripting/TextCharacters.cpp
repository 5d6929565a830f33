/*
 * Splits a text into grapheme clusters once, keeping each cluster's start offset, and keeps the
 * four most recent splits so repeated reads of the same text reuse one.
 */
#include "Platform/Scripting/TextCharacters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace Platform {

TextCharacters::TextCharacters(QString text) : text_(std::move(text)) {
    starts_.push_back(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_);
    // Positions not past the last start are skipped, so starts_ ends with the text's length and an
    // empty text has size 0.
    while (finder.toNextBoundary() != -1)
        if (finder.position() > starts_.back()) starts_.push_back(finder.position());
}

QString TextCharacters::at(qsizetype i) const {
    return slice(i, i);
}

QString TextCharacters::slice(qsizetype from, qsizetype to) const {
    const qsizetype start = starts_[std::size_t(from)];
    return text_.mid(start, starts_[std::size_t(to) + 1] - start);
}

std::shared_ptr<const TextCharacters> CharacterIndex::of(const QString& text) {
    auto found = std::ranges::find_if(recent_, [&](const auto& characters) {
        return characters && characters->text().isSharedWith(text);
    });
    if (found == recent_.end()) {
        found = recent_.end() - 1;
        *found = std::make_shared<const TextCharacters>(text);
    }
    // The rotation brings the entry found to the front; a miss overwrites the least recent slot.
    std::rotate(recent_.begin(), found, found + 1);
    return recent_.front();
}

}  // namespace Platform
