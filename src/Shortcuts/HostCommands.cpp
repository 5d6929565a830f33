/*
 * Prints the command-line host's answers about catalog actions: the list of actions, one action's
 * result and parameters, the summary sentence for given arguments, and the values a parameter
 * offers. In text mode each command writes tab-separated or indented lines to the output stream as
 * it goes. In JSON mode it builds one JSON value and prints it through HostContext::print at the
 * end. Text from outside is passed through visibleText in the summary and options output, and an
 * unknown action, an unknown parameter or a failed summary throws UsageError.
 */
#include "Shortcuts/HostCommands.h"

#include <QJsonArray>
#include <QJsonObject>

#include "Platform/Intents/AppEnum.h"
#include "Platform/Intents/EntityType.h"
#include "Platform/Terminal/VisibleText.h"

namespace Platform::Shortcuts {

namespace {

// The type of a parameter or result, with the type display the user sees where there is one.
QString typeText(const ValueType& type) {
    // For a list, the display comes from the element type, while the name printed stays that of
    // the list type itself.
    const ValueType& inner = type.kind == ValueType::Kind::list ? *type.element : type;
    QString display;
    if (inner.enumType) display = inner.enumType->typeDisplay();
    // When both an enum and an entity display exist, the entity's display wins.
    if (inner.entityType) display = inner.entityType->typeDisplay();
    return display.isEmpty() ? type.name() : QStringLiteral("%1 (%2)").arg(type.name(), display);
}

QString inputOptionsText(const TextInputOptions& options) {
    QStringList parts;
    // Every option prints either its on phrase or its off phrase, in this fixed order, so all six
    // always appear.
    parts << (options.asciiCapableKeyboard ? "ASCII-capable keyboard" : "standard keyboard");
    parts << (options.autocapitalization ? "automatic capitalisation"
                                         : "no automatic capitalisation");
    parts << (options.multiline ? "multiple lines" : "single line");
    parts << (options.autocorrection ? "autocorrection" : "no autocorrection");
    parts << (options.smartQuotes ? "smart quotes" : "no smart quotes");
    parts << (options.smartDashes ? "smart dashes" : "no smart dashes");
    return parts.join(", ");
}

QJsonObject inputOptionsJson(const TextInputOptions& options) {
    return {{"asciiCapableKeyboard", options.asciiCapableKeyboard},
            {"autocapitalization", options.autocapitalization},
            {"multiline", options.multiline},
            {"autocorrection", options.autocorrection},
            {"smartQuotes", options.smartQuotes},
            {"smartDashes", options.smartDashes}};
}

// A value with its display text: all (all windows), .focussed (frontmost app).
QString valueWithDisplay(const IntentValue& value) {
    const QString written = commandLineText(value);
    const QString shown = displayText(value);
    // Text, boolean and integer values print only their command-line form. Other values add their
    // display in parentheses when it differs, for example "all (all windows)".
    if (value.text() || value.boolean() || value.integer() || shown == written) return written;
    return QStringLiteral("%1 (%2)").arg(written, shown);
}

// Description lines after the first are indented under it.
QString indentedDescription(const QString& description) {
    QStringList lines = description.split('\n');
    // The loop starts at 1, so the first line stays as it is, and blank lines get no trailing
    // spaces: "a\nb\n\nc" becomes "a\n    b\n\n    c".
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) lines[i] = "    " + lines[i];
    return lines.join('\n');
}

// The sentence for a terminal: its own line breaks break the line; the values in it, their
// line breaks included, are escaped like every other outside text.
QString visibleSentence(const RenderedSummary& summary, const IntentDefinition& action) {
    QString text;
    for (const RenderedSummary::Piece& piece : summary.sentence) {
        if (!piece.parameterName.isEmpty()) {
            // A filled-in slot is escaped as a whole, so a line break inside a value is escaped
            // instead of starting a new terminal line.
            text += visibleText(summary.slotText(action, piece.parameterName));
            continue;
        }
        // Literal text is split at its line breaks, each line is escaped on its own, and the lines
        // are rejoined, so the sentence's own breaks survive.
        QStringList lines = piece.text.split('\n');
        for (QString& line : lines) line = visibleText(line);
        text += lines.join('\n');
    }
    return text;
}

}  // namespace

const IntentDefinition& HostContext::action(const QString& identifierOrTitle) const {
    const IntentDefinition* found = catalog.find(identifierOrTitle);
    // A null result from find means nothing in the catalog matched the given text.
    if (!found) throw UsageError{QStringLiteral("unknown action \"%1\"").arg(identifierOrTitle)};
    return *found;
}

void HostContext::print(const QJsonValue& value) const {
    // The JSON text is followed by a newline, like every other line of output.
    out << jsonText(value) << '\n';
}

// Messages go through visibleText like any other outside text before they reach the error stream.
void printMessage(QTextStream& err, const QString& message) {
    err << visibleText(message) << '\n';
}

int listActions(const HostContext& host) {
    QJsonArray list;
    // In text mode each action is one line of identifier, tab and title; in JSON mode the entries
    // are collected and printed once, after the loop.
    for (const IntentDefinition* action : host.catalog.all()) {
        if (host.json)
            list.append(
                QJsonObject{{"identifier", action->identifier()}, {"title", action->title()}});
        else
            host.out << action->identifier() << '\t' << action->title() << '\n';
    }
    if (host.json) host.print(list);
    return 0;
}

int describeAction(const HostContext& host, const IntentDefinition& action) {
    const ValueType* result = action.resultType();
    QJsonArray parameters;
    // The text form streams the header lines before the parameters, whereas the JSON form collects
    // everything and prints once at the end.
    if (!host.json) {
        host.out << action.identifier() << '\t' << action.title() << '\n';
        host.out << "result: "
                 << (result ? (action.resultIsOptional() ? "optional " : "") + typeText(*result)
                            : QStringLiteral("none"))
                 << '\n';
    }
    for (const ParameterInfo& parameter : action.parameters()) {
        const auto options = action.options(parameter.name);
        // When the options name a provider, only that name is printed. Otherwise every item of
        // every section is listed, flattened into a single list.
        const bool fromProvider = options && !options->providerName.isEmpty();
        QStringList offered;
        QJsonArray offeredJson;
        if (options && !fromProvider)
            for (const auto& section : options->sections)
                for (const auto& item : section.items) {
                    offered << valueWithDisplay(item.value);
                    offeredJson.append(
                        QJsonObject{{"value", valueToJson(item.value)}, {"display", item.title}});
                }
        if (host.json) {
            QJsonObject entry{
                {"name", parameter.name},
                {"type", parameter.type->name()},
                {"title", parameter.title},
                {"description", parameter.description.isEmpty()
                                    ? QJsonValue(QJsonValue::Null)
                                    : QJsonValue(parameter.description)},
                {"optional", parameter.isOptional},
                {"required", parameter.isRequired()},
                {"default", parameter.defaultValue ? valueToJson(*parameter.defaultValue)
                                                   : QJsonValue(QJsonValue::Null)}};
            // These keys appear only when they apply, so an absent key stands for none.
            if (fromProvider) entry["optionsProvider"] = options->providerName;
            if (!offeredJson.isEmpty()) entry["offeredValues"] = offeredJson;
            if (parameter.inputOptions)
                entry["inputOptions"] = inputOptionsJson(*parameter.inputOptions);
            parameters.append(entry);
            // continue skips the text output below, which only the non-JSON form writes.
            continue;
        }
        // A blank line separates each parameter block from what precedes it.
        host.out << '\n' << parameter.name << '\n';
        host.out << "  type: " << typeText(*parameter.type) << '\n';
        host.out << "  title: " << parameter.title << '\n';
        host.out << "  description: "
                 << (parameter.description.isEmpty() ? QStringLiteral("none")
                                                     : indentedDescription(parameter.description))
                 << '\n';
        host.out << "  default: "
                 << (parameter.defaultValue ? valueWithDisplay(*parameter.defaultValue)
                     : parameter.isOptional ? QStringLiteral("none (optional)")
                                            : QStringLiteral("none (required)"))
                 << '\n';
        if (fromProvider) host.out << "  offered values: from " << options->providerName << '\n';
        if (!offered.isEmpty()) host.out << "  offered values: " << offered.join(", ") << '\n';
        if (parameter.inputOptions)
            host.out << "  input: " << inputOptionsText(*parameter.inputOptions) << '\n';
    }
    if (host.json) {
        QJsonValue resultJson = QJsonValue::Null;
        // The result stays null when the action has no result type.
        if (result)
            resultJson =
                QJsonObject{{"type", result->name()}, {"optional", action.resultIsOptional()}};
        host.print(QJsonObject{{"identifier", action.identifier()},
                               {"title", action.title()},
                               {"result", resultJson},
                               {"parameters", parameters}});
    }
    return 0;
}

int showSummary(const HostContext& host, const IntentDefinition& action,
                const QStringList& arguments) {
    const ParameterValues values = readParameterArguments(action, arguments);
    auto summary = action.summary(values);
    // The summary's error is prefixed with the action identifier, giving "IDENTIFIER: MESSAGE".
    if (!summary)
        throw UsageError{
            QStringLiteral("%1: %2").arg(action.identifier(), summary.error().message)};
    if (host.json) {
        QJsonArray further;
        // Each further parameter is listed with its name, its title and the text its slot is
        // filled with. The JSON encoding handles escaping here, so visibleText is not applied.
        for (const QString& name : summary->furtherParameters)
            further.append(QJsonObject{{"name", name},
                                       {"title", action.parameter(name)->title},
                                       {"value", summary->slotText(action, name)}});
        host.print(
            QJsonObject{{"sentence", summary->sentenceText(action)}, {"parameters", further}});
        return 0;
    }
    // In text form each slot value and literal piece is escaped, while the further parameters'
    // titles are printed as they are.
    host.out << visibleSentence(*summary, action) << '\n';
    for (const QString& name : summary->furtherParameters)
        host.out << action.parameter(name)->title << ": "
                 << visibleText(summary->slotText(action, name)) << '\n';
    return 0;
}

int showOptions(const HostContext& host, const IntentDefinition& action, const QString& name) {
    // The parameter is checked before its options, so an unknown name and a parameter without
    // choices give different errors.
    if (!action.parameter(name))
        throw UsageError{
            QStringLiteral("%1 has no parameter \"%2\"").arg(action.identifier(), name)};
    const auto options = action.options(name);
    if (!options)
        throw UsageError{QStringLiteral("%1: parameter \"%2\" offers no values to choose from")
                             .arg(action.identifier(), name)};
    if (host.json) {
        QJsonArray sections;
        for (const auto& section : options->sections) {
            QJsonArray items;
            for (const auto& item : section.items) {
                QJsonObject entry{{"title", item.title}, {"value", valueToJson(item.value)}};
                if (!item.subtitle.isEmpty()) entry["subtitle"] = item.subtitle;
                items.append(entry);
            }
            sections.append(QJsonObject{{"title", section.title}, {"items", items}});
        }
        // The provider is null for fixed options, and the default is null when there is none.
        host.print(QJsonObject{
            {"provider", options->providerName.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                         : QJsonValue(options->providerName)},
            {"sections", sections},
            {"default", options->defaultResult ? valueToJson(*options->defaultResult)
                                               : QJsonValue(QJsonValue::Null)}});
        return 0;
    }
    for (const auto& section : options->sections) {
        // Items under a titled section are indented two spaces, while items of an untitled section
        // stay flush left.
        const QString indent = section.title.isEmpty() ? QString() : QStringLiteral("  ");
        if (!section.title.isEmpty()) host.out << section.title << '\n';
        for (const auto& item : section.items)
            host.out << indent << visibleText(commandLineText(item.value)) << '\t'
                     << visibleText(item.title) << '\n';
    }
    // The default comes last, with its display text in the place of an item title.
    if (options->defaultResult)
        host.out << "default: " << visibleText(commandLineText(*options->defaultResult)) << '\t'
                 << visibleText(displayText(*options->defaultResult)) << '\n';
    return 0;
}

}  // namespace Platform::Shortcuts
