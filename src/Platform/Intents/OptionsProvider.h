#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "Platform/Intents/IntentValue.h"

namespace Platform {

// One choice of a picker: the value and how it is shown.
template <class T>
struct OptionItem {
    T value;
    QString title;
    QString subtitle;
};

template <class T>
struct OptionSection {
    QString title;
    std::vector<OptionItem<T>> items;
};

// What a picker shows: sections of items, optionally with a prompt label.
template <class T>
struct ItemCollection {
    std::vector<OptionSection<T>> sections;
    QString promptLabel;
    bool usesIndexedCollation = false;
};

// Fills a parameter's picker at the moment it is shown. The default result, when there is
// one, is also the parameter's default.
template <class T>
class DynamicOptionsProvider {
public:
    using Value = T;
    virtual ~DynamicOptionsProvider() = default;
    virtual ItemCollection<T> results() const = 0;
    virtual std::optional<T> defaultResult() const { return std::nullopt; }
};

// A picker's content as the host sees it: an options provider's sections, or an enumeration's
// offered cases in one untitled section.
struct ParameterOptions {
    struct Item {
        IntentValue value;
        QString title;
        QString subtitle;
    };
    struct Section {
        QString title;
        std::vector<Item> items;
    };
    std::vector<Section> sections;
    std::optional<IntentValue> defaultResult;
    // The provider's name in the code; empty for an enumeration's cases.
    QString providerName;
};

}  // namespace Platform
