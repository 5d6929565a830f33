#pragma once

#include <QString>
#include <algorithm>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

#include "Platform/Intents/TypeName.h"

namespace Platform {

// An app enumeration as the host sees it: its name in the code, its type display and its
// cases (raw value and display text) in declaration order.
class EnumType {
public:
    struct Case {
        QString rawValue;
        QString display;
    };

    EnumType(QString name, QString typeDisplay, std::vector<Case> cases)
        : name_(std::move(name)), typeDisplay_(std::move(typeDisplay)), cases_(std::move(cases)) {}
    virtual ~EnumType() = default;
    EnumType(const EnumType&) = delete;
    EnumType& operator=(const EnumType&) = delete;

    const QString& name() const { return name_; }
    const QString& typeDisplay() const { return typeDisplay_; }
    const std::vector<Case>& cases() const { return cases_; }

    // The case whose raw value is exactly this text (case-sensitive, no trimming).
    const Case* caseForRawValue(const QString& rawValue) const {
        const auto found = std::ranges::find(cases_, rawValue, &Case::rawValue);
        return found == cases_.end() ? nullptr : &*found;
    }

private:
    QString name_;
    QString typeDisplay_;
    std::vector<Case> cases_;
};

// The declaration of an app enumeration with text raw values: its type display and one row per
// case, in declaration order. Declare it for an enumeration E next to E as
//   const Platform::AppEnumDefinition<E>& appEnumDefinition(Platform::TypeTag<E>);
// returning a function-local static, so it is built once, on first use, and shared.
template <class E>
requires std::is_enum_v<E>
class AppEnumDefinition final : public EnumType {
public:
    struct Row {
        E value;
        QString rawValue;
        QString display;
    };

    AppEnumDefinition(QString typeDisplay, std::initializer_list<Row> rows)
        : EnumType(typeNameOf<E>(), std::move(typeDisplay), casesOf(rows)) {
        for (const Row& row : rows) values_.push_back(row.value);
    }

    const std::vector<E>& allCases() const { return values_; }
    QString rawValue(E value) const { return caseOf(value).rawValue; }
    QString display(E value) const { return caseOf(value).display; }
    std::optional<E> fromRawValue(const QString& rawValue) const {
        const Case* found = caseForRawValue(rawValue);
        if (!found) return std::nullopt;
        return values_[std::size_t(found - cases().data())];
    }

private:
    static std::vector<Case> casesOf(std::initializer_list<Row> rows) {
        std::vector<Case> cases;
        for (const Row& row : rows) cases.push_back({row.rawValue, row.display});
        return cases;
    }
    const Case& caseOf(E value) const {
        const auto found = std::ranges::find(values_, value);
        return cases()[std::size_t(found - values_.begin())];
    }

    std::vector<E> values_;
};

void appEnumDefinition() = delete;  // found by argument-dependent lookup next to each E

template <class E>
concept AppEnum = std::is_enum_v<E> && requires {
    { appEnumDefinition(TypeTag<E>{}) } -> std::same_as<const AppEnumDefinition<E>&>;
};

template <AppEnum E>
const AppEnumDefinition<E>& enumDefinition() {
    return appEnumDefinition(TypeTag<E>{});
}

template <AppEnum E>
QString rawValue(E value) {
    return enumDefinition<E>().rawValue(value);
}

template <AppEnum E>
QString caseDisplay(E value) {
    return enumDefinition<E>().display(value);
}

template <AppEnum E>
QString typeDisplay() {
    return enumDefinition<E>().typeDisplay();
}

template <AppEnum E>
const std::vector<E>& allCases() {
    return enumDefinition<E>().allCases();
}

// The case with exactly this raw value; nothing for any other text.
template <AppEnum E>
std::optional<E> enumFromRawValue(const QString& rawValue) {
    return enumDefinition<E>().fromRawValue(rawValue);
}

}  // namespace Platform
