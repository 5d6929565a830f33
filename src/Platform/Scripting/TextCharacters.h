#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace Platform {

// The user-perceived characters (grapheme clusters) of a text, found in one pass and then read
// by position at no further cost.
class TextCharacters {
public:
    explicit TextCharacters(QString text);

    const QString& text() const { return text_; }
    qsizetype size() const { return qsizetype(starts_.size()) - 1; }
    // Character i, counted from 0.
    QString at(qsizetype i) const;
    // Characters from through to (both counted from 0 and included) as one text.
    QString slice(qsizetype from, qsizetype to) const;

private:
    QString text_;
    std::vector<qsizetype> starts_;  // where each character starts, then the text's length
};

// The characters of the texts a script read last. A loop reads one character after another of
// the same text, so each text is split once while it stays among the few most recent; a text
// is known by its storage, so telling whether it is known costs nothing.
class CharacterIndex {
public:
    std::shared_ptr<const TextCharacters> of(const QString& text);

private:
    static constexpr std::size_t kept = 4;
    std::array<std::shared_ptr<const TextCharacters>, kept> recent_;  // most recent first
};

}  // namespace Platform
