#pragma once

#include <QString>
#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Intents/AppEntity.h"
#include "Platform/Intents/IntentValueTraits.h"
#include "Platform/Intents/OptionsProvider.h"
#include "Platform/Intents/TypeName.h"

namespace Platform {

// How a free-text parameter is typed in.
struct TextInputOptions {
    bool asciiCapableKeyboard = false;
    bool autocapitalization = true;
    bool multiline = true;
    bool autocorrection = true;
    bool smartQuotes = true;
    bool smartDashes = true;

    // ASCII-capable keyboard, no automatic capitalisation, a single line, no autocorrection,
    // no smart quotes, no smart dashes: for titles, menu paths and keys.
    static TextInputOptions plainASCII() { return {true, false, false, false, false, false}; }
    bool operator==(const TextInputOptions&) const = default;
};

// A parameter as the host sees it.
struct ParameterInfo {
    QString name;
    QString title;
    QString description;  // empty: none
    const ValueType* type = nullptr;
    // May stay without a value (an optional text, an optional entity).
    bool isOptional = false;
    // The declared default, or the options provider's default result.
    std::optional<IntentValue> defaultValue;
    std::optional<TextInputOptions> inputOptions;

    // Without a value the action can't run.
    bool isRequired() const { return !isOptional && !defaultValue; }
};

// Why parameter values were refused: a name the action does not have, a required parameter
// without a value, or a value of the wrong form.
struct ParameterError {
    enum class Kind { unknown, missing, wrongForm };
    Kind kind = Kind::wrongForm;
    QString parameter;
    QString message;
};

// One row of an action's parameter table, typed by the action (Self).
template <class Self>
class ParameterBase {
public:
    explicit ParameterBase(ParameterInfo info) : info_(std::move(info)) {}
    virtual ~ParameterBase() = default;

    const ParameterInfo& info() const { return info_; }
    // Stores the given value, else the default, else no value when the parameter is optional.
    virtual std::optional<ParameterError> assign(Self& action, const IntentValue* given) const = 0;
    virtual IntentValue read(const Self& action) const = 0;
    // Whether this row is for the member behind a member pointer held in the std::any.
    virtual bool isMember(const std::any& memberPointer) const = 0;
    // The picker: the options provider's sections or the offered enumeration cases.
    virtual std::optional<ParameterOptions> options() const = 0;

protected:
    ParameterInfo info_;
};

template <class Self>
using ParameterEntry = std::shared_ptr<const ParameterBase<Self>>;

template <class Self, IntentValueType T>
class Parameter final : public ParameterBase<Self> {
public:
    using Traits = IntentValueTraits<T>;
    using Element = typename Traits::Element;

    Parameter(ParameterInfo info, T Self::*member,
              std::shared_ptr<const DynamicOptionsProvider<Element>> provider, QString providerName,
              std::optional<std::vector<Element>> offered)
        : ParameterBase<Self>(std::move(info)),
          member_(member),
          provider_(std::move(provider)),
          providerName_(std::move(providerName)),
          offered_(std::move(offered)) {}

    std::optional<ParameterError> assign(Self& action, const IntentValue* given) const override {
        const ParameterInfo& info = this->info_;
        const IntentValue* value = given && !given->isNone() ? given : nullptr;
        if (!value && info.defaultValue) value = &*info.defaultValue;
        if (!value && !Traits::isOptional)
            return ParameterError{
                ParameterError::Kind::missing, info.name,
                QStringLiteral("missing value for \"%1\" (%2)").arg(info.name, info.title)};
        auto converted = Traits::fromValue(value ? *value : IntentValue());
        if (!converted)
            return ParameterError{ParameterError::Kind::wrongForm, info.name,
                                  QStringLiteral("\"%1\": %2").arg(info.name, converted.error())};
        action.*member_ = std::move(*converted);
        return std::nullopt;
    }

    IntentValue read(const Self& action) const override { return Traits::toValue(action.*member_); }

    bool isMember(const std::any& memberPointer) const override {
        const auto* member = std::any_cast<T Self::*>(&memberPointer);
        return member && *member == member_;
    }

    std::optional<ParameterOptions> options() const override {
        using ElementTraits = IntentValueTraits<Element>;
        ParameterOptions options;
        if (provider_) {
            const ItemCollection<Element> collection = provider_->results();
            for (const auto& section : collection.sections) {
                ParameterOptions::Section converted{section.title, {}};
                for (const auto& item : section.items)
                    converted.items.push_back(
                        {ElementTraits::toValue(item.value), item.title, item.subtitle});
                options.sections.push_back(std::move(converted));
            }
            if (auto fallback = provider_->defaultResult())
                options.defaultResult = ElementTraits::toValue(*fallback);
            options.providerName = providerName_;
            return options;
        }
        if constexpr (AppEnum<Element>) {
            ParameterOptions::Section cases;
            for (Element value : offered_ ? *offered_ : allCases<Element>())
                cases.items.push_back({ElementTraits::toValue(value), caseDisplay(value), {}});
            options.sections.push_back(std::move(cases));
            return options;
        }
        return std::nullopt;
    }

private:
    T Self::*member_;
    std::shared_ptr<const DynamicOptionsProvider<Element>> provider_;
    QString providerName_;
    std::optional<std::vector<Element>> offered_;
};

// The row being declared; see parameter().
template <class Self, IntentValueType T>
class ParameterDeclaration {
public:
    using Element = typename IntentValueTraits<T>::Element;

    ParameterDeclaration(T Self::*member, QString name, QString title, QString description)
        : member_(member) {
        info_.name = std::move(name);
        info_.title = std::move(title);
        info_.description = std::move(description);
        info_.type = &IntentValueTraits<T>::valueType();
        info_.isOptional = IntentValueTraits<T>::isOptional;
    }

    ParameterDeclaration defaultValue(const Element& value) const {
        ParameterDeclaration copy = *this;
        copy.info_.defaultValue = IntentValueTraits<Element>::toValue(value);
        return copy;
    }
    // The picker's content comes from Provider; its default result is the default.
    template <class Provider>
    requires std::derived_from<Provider, DynamicOptionsProvider<Element>> ParameterDeclaration
    optionsProvider()
    const {
        ParameterDeclaration copy = *this;
        copy.provider_ = std::make_shared<Provider>();
        copy.providerName_ = typeNameOf<Provider>();
        return copy;
    }
    // Offers only these cases of an enumeration (all of them, in order, unless given).
    ParameterDeclaration offering(std::vector<Element> values) const {
        ParameterDeclaration copy = *this;
        copy.offered_ = std::move(values);
        return copy;
    }
    ParameterDeclaration inputOptions(TextInputOptions options) const {
        ParameterDeclaration copy = *this;
        copy.info_.inputOptions = options;
        return copy;
    }

    operator ParameterEntry<Self>() const {
        ParameterInfo info = info_;
        if (!info.defaultValue && provider_)
            if (auto fallback = provider_->defaultResult())
                info.defaultValue = IntentValueTraits<Element>::toValue(*fallback);
        return std::make_shared<Parameter<Self, T>>(std::move(info), member_, provider_,
                                                    providerName_, offered_);
    }

private:
    ParameterInfo info_;
    T Self::*member_;
    std::shared_ptr<const DynamicOptionsProvider<Element>> provider_;
    QString providerName_;
    std::optional<std::vector<Element>> offered_;
};

// A row of an action's parameter table: the member, its name in the code, its title and its
// description (none when left out); then, as the table says, .defaultValue(...),
// .optionsProvider<P>(), .offering({...}) or .inputOptions(...).
template <class Self, IntentValueType T>
ParameterDeclaration<Self, T> parameter(T Self::*member, QString name, QString title,
                                        QString description = {}) {
    return ParameterDeclaration<Self, T>(member, std::move(name), std::move(title),
                                         std::move(description));
}

}  // namespace Platform
