/*
 * Builds the text a user sees for a rendered summary, filling each parameter slot from the values
 * map or, without a usable value, from the parameter's title.
 */
#include "Platform/Intents/ParameterSummary.h"

#include "Platform/Intents/IntentDefinition.h"

namespace Platform {

QString RenderedSummary::slotText(const IntentDefinition& definition,
                                  const QString& parameterName) const {
    const auto found = values.find(parameterName);
    if (found != values.end()) {
        const QString* text = found->second.text();
        // A value of any other kind always shows; an empty text falls through, so its slot shows
        // the title just like an unset one.
        if (!text || !text->isEmpty()) return displayText(found->second);
    }
    const ParameterInfo* info = definition.parameter(parameterName);
    // A name the definition doesn't know shows as itself.
    return info ? info->title : parameterName;
}

QString RenderedSummary::sentenceText(const IntentDefinition& definition) const {
    QString text;
    for (const Piece& piece : sentence)
        text +=
            piece.parameterName.isEmpty() ? piece.text : slotText(definition, piece.parameterName);
    return text;
}

}  // namespace Platform
