/*
 * Turns an intent definition's parameter list and its summary sentence into plain text, so tests
 * can compare the whole result as one string.
 */
#include "support/DeclarationText.h"

namespace TestSupport {

// The four cells of each row are joined with " | ". A parameter "count" titled "Count", with no
// default and ordinary input options, gives "count | Count |  | ".
QStringList table(const Platform::IntentDefinition& definition) {
    QStringList rows;
    for (const auto& p : definition.parameters())
        rows.append(QStringList{
            p.name, p.title, p.defaultValue ? Platform::displayText(*p.defaultValue) : "",
            p.inputOptions == Platform::TextInputOptions::plainASCII() ? "plain" : ""}
                        .join(" | "));
    return rows;
}

QString summary(const Platform::IntentDefinition& definition,
                const Platform::ParameterValues& values) {
    const auto rendered = definition.summary(values);
    if (!rendered) return "error: " + rendered.error().message;
    QString text;
    // A literal piece keeps its text and a piece bound to a parameter becomes {name}, so "Open "
    // followed by the slot file gives "Open {file}".
    for (const auto& piece : rendered->sentence)
        text += piece.parameterName.isEmpty() ? piece.text : "{" + piece.parameterName + "}";
    // With no further parameters the text ends in " []".
    QStringList further(rendered->furtherParameters.begin(), rendered->furtherParameters.end());
    return text + " [" + further.join(", ") + "]";
}

}  // namespace TestSupport
