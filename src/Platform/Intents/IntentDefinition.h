#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Intents/IntentErrors.h"
#include "Platform/Intents/Parameter.h"
#include "Platform/Intents/ParameterSummary.h"

namespace Platform {

// Parameter values by parameter name, as the host hands them over.
using ParameterValues = std::map<QString, IntentValue>;

// An action with validated, typed parameters, ready to perform.
class PreparedIntent {
public:
    virtual ~PreparedIntent() = default;
    // Runs the action (on a worker thread, see runIntent); its result, or no value. Throws
    // what the action throws: a UserFacingError carries the message the user sees.
    virtual IntentValue perform(std::stop_token stop) = 0;
};

// An action as the host sees it: identifier, title, parameter table, summary, pickers.
class IntentDefinition {
public:
    IntentDefinition(QString identifier, QString title)
        : identifier_(std::move(identifier)), title_(std::move(title)) {}
    virtual ~IntentDefinition() = default;
    IntentDefinition(const IntentDefinition&) = delete;
    IntentDefinition& operator=(const IntentDefinition&) = delete;

    const QString& identifier() const { return identifier_; }
    const QString& title() const { return title_; }

    virtual const std::vector<ParameterInfo>& parameters() const = 0;
    const ParameterInfo* parameter(const QString& name) const;

    // The type of the result; nullptr when the action returns no value.
    virtual const ValueType* resultType() const = 0;
    // Whether the result may be no value.
    virtual bool resultIsOptional() const = 0;

    // Checks the values against the table once: unknown names, missing required values and
    // values of the wrong form are refused; defaults fill the rest.
    virtual std::expected<std::unique_ptr<PreparedIntent>, ParameterError> prepare(
        const ParameterValues& values) const = 0;

    // The summary for these values; parameters without a value show as their title.
    virtual std::expected<RenderedSummary, ParameterError> summary(
        const ParameterValues& values) const = 0;

    // The picker of one parameter; nothing for an unknown parameter or one without a picker.
    virtual std::optional<ParameterOptions> options(const QString& parameterName) const = 0;

private:
    QString identifier_;
    QString title_;
};

// The declaration of an action Self: its identifier, its title, its parameter table (one
// parameter() row per parameter, in order) and its summary. Self is default-constructible,
// has the parameters as members, a
//   static const Platform::IntentDefinitionFor<Self>& definition();
// and a perform(std::stop_token) that returns its result type (or void) or throws.
template <class Self>
class IntentDefinitionFor final : public IntentDefinition {
public:
    using SummaryFunction = std::function<Summary<Self>(const Self&)>;
    using Result = decltype(std::declval<Self&>().perform(std::declval<std::stop_token>()));

    IntentDefinitionFor(QString identifier, QString title,
                        std::initializer_list<ParameterEntry<Self>> parameters,
                        SummaryFunction summary)
        : IntentDefinition(std::move(identifier), std::move(title)),
          entries_(parameters),
          summary_(std::move(summary)) {
        for (const auto& entry : entries_) infos_.push_back(entry->info());
    }
    IntentDefinitionFor(QString identifier, QString title,
                        std::initializer_list<ParameterEntry<Self>> parameters,
                        Summary<Self> summary)
        : IntentDefinitionFor(std::move(identifier), std::move(title), parameters,
                              SummaryFunction([summary](const Self&) { return summary; })) {}

    const std::vector<ParameterInfo>& parameters() const override { return infos_; }

    const ValueType* resultType() const override {
        if constexpr (std::is_void_v<Result>)
            return nullptr;
        else
            return &IntentValueTraits<Result>::valueType();
    }
    bool resultIsOptional() const override {
        if constexpr (std::is_void_v<Result>)
            return true;
        else
            return IntentValueTraits<Result>::isOptional;
    }

    // The action with these values, checked and converted.
    std::expected<Self, ParameterError> instantiate(const ParameterValues& values) const {
        if (auto unknown = unknownParameter(values)) return std::unexpected(*unknown);
        Self action{};
        for (const auto& entry : entries_) {
            const auto given = values.find(entry->info().name);
            if (auto error =
                    entry->assign(action, given == values.end() ? nullptr : &given->second))
                return std::unexpected(*error);
        }
        return action;
    }

    std::expected<std::unique_ptr<PreparedIntent>, ParameterError> prepare(
        const ParameterValues& values) const override {
        auto action = instantiate(values);
        if (!action) return std::unexpected(action.error());
        return std::make_unique<Prepared>(std::move(*action));
    }

    std::expected<RenderedSummary, ParameterError> summary(
        const ParameterValues& values) const override {
        if (auto unknown = unknownParameter(values)) return std::unexpected(*unknown);
        Self action{};
        RenderedSummary rendered;
        for (const auto& entry : entries_) {
            const auto given = values.find(entry->info().name);
            auto error = entry->assign(action, given == values.end() ? nullptr : &given->second);
            if (error && error->kind != ParameterError::Kind::missing)
                return std::unexpected(*error);
            if (error) continue;  // shown as its title
            if (IntentValue value = entry->read(action); !value.isNone())
                rendered.values[entry->info().name] = std::move(value);
        }
        const Summary<Self> chosen = summary_(action);
        for (const auto& piece : chosen.sentence())
            rendered.sentence.push_back(piece.isParameter()
                                            ? RenderedSummary::Piece{{}, nameOf(piece.member())}
                                            : RenderedSummary::Piece{piece.text(), {}});
        for (const auto& further : chosen.further())
            rendered.furtherParameters.push_back(nameOf(further.member()));
        return rendered;
    }

    std::optional<ParameterOptions> options(const QString& parameterName) const override {
        for (const auto& entry : entries_)
            if (entry->info().name == parameterName) return entry->options();
        return std::nullopt;
    }

    // The row of a member, for errors that name their parameter.
    template <class T>
    const ParameterInfo& parameterFor(T Self::*member) const {
        const std::any key = member;
        for (const auto& entry : entries_)
            if (entry->isMember(key)) return entry->info();
        throw std::logic_error("member is not a parameter of " + identifier().toStdString());
    }

private:
    class Prepared final : public PreparedIntent {
    public:
        explicit Prepared(Self action) : action_(std::move(action)) {}
        IntentValue perform(std::stop_token stop) override {
            if constexpr (std::is_void_v<Result>) {
                action_.perform(stop);
                return {};
            } else {
                return IntentValueTraits<Result>::toValue(action_.perform(stop));
            }
        }

    private:
        Self action_;
    };

    std::optional<ParameterError> unknownParameter(const ParameterValues& values) const {
        for (const auto& [name, value] : values)
            if (!parameter(name))
                return ParameterError{
                    ParameterError::Kind::unknown, name,
                    QStringLiteral("%1 has no parameter \"%2\"").arg(identifier(), name)};
        return std::nullopt;
    }

    QString nameOf(const std::any& member) const {
        for (const auto& entry : entries_)
            if (entry->isMember(member)) return entry->info().name;
        throw std::logic_error("summary names a member that is not a parameter of " +
                               identifier().toStdString());
    }

    std::vector<ParameterEntry<Self>> entries_;
    std::vector<ParameterInfo> infos_;
    SummaryFunction summary_;
};

// The missing-value error for one of the action's parameters, thrown from perform:
//   throw Platform::needsValueError(&Self::title);
template <class Self, class T>
NeedsValueError needsValueError(T Self::*member) {
    const ParameterInfo& info = Self::definition().parameterFor(member);
    return NeedsValueError(info.name, info.title);
}

}  // namespace Platform
