#pragma once

#include <QString>
#include <any>
#include <initializer_list>
#include <map>
#include <vector>

#include "Platform/Intents/IntentValue.h"

namespace Platform {

// A piece of a summary sentence: literal text, or a parameter's slot (a member pointer).
template <class Self>
class SummaryPiece {
public:
    SummaryPiece(const char* text) : text_(QString::fromUtf8(text)) {}
    SummaryPiece(QString text) : text_(std::move(text)) {}
    template <class T>
    SummaryPiece(T Self::*member) : member_(member) {}

    bool isParameter() const { return member_.has_value(); }
    const QString& text() const { return text_; }
    const std::any& member() const { return member_; }

private:
    QString text_;
    std::any member_;
};

// A parameter listed under the sentence.
template <class Self>
class SummaryParameter {
public:
    template <class T>
    SummaryParameter(T Self::*member) : member_(member) {}
    const std::any& member() const { return member_; }

private:
    std::any member_;
};

// An action's parameter summary: the sentence, piece by piece, and the further parameters
// shown under it, in order. An action whose summary switches on a parameter's value gives a
// function of its values that returns the summary for each case.
template <class Self>
class Summary {
public:
    // A sentence kept to be shared by several cases of a summary.
    using Sentence = std::vector<SummaryPiece<Self>>;

    Summary(std::initializer_list<SummaryPiece<Self>> sentence,
            std::initializer_list<SummaryParameter<Self>> further = {})
        : sentence_(sentence), further_(further) {}
    Summary(Sentence sentence, std::initializer_list<SummaryParameter<Self>> further = {})
        : sentence_(std::move(sentence)), further_(further) {}

    const std::vector<SummaryPiece<Self>>& sentence() const { return sentence_; }
    const std::vector<SummaryParameter<Self>>& further() const { return further_; }

private:
    std::vector<SummaryPiece<Self>> sentence_;
    std::vector<SummaryParameter<Self>> further_;
};

class IntentDefinition;

// A summary for given values, as the host shows it.
struct RenderedSummary {
    struct Piece {
        QString text;           // a literal piece
        QString parameterName;  // a parameter's slot when not empty
    };
    std::vector<Piece> sentence;
    std::vector<QString> furtherParameters;
    // The value of every parameter that has one (given, or its default).
    std::map<QString, IntentValue> values;

    // The sentence with each slot showing its parameter's value, or the parameter's title
    // while it has none (an empty text counts as none).
    QString sentenceText(const IntentDefinition& definition) const;
    // How one parameter shows in place: its value's display text, or its title.
    QString slotText(const IntentDefinition& definition, const QString& parameterName) const;
};

}  // namespace Platform
