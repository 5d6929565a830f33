/*
 * Wraps a button element of one application, accepting only elements whose role reads AXButton,
 * and caches its three title texts on first request.
 */
#include "Core/Accessibility/AxeButton.h"

#include "Core/Accessibility/AxeAttributes.h"

std::shared_ptr<AxeButton> AxeButton::make(std::shared_ptr<AxeApp> app,
                                           const Platform::AXElement& element) {
    // A role that cannot be read counts as empty and rejects the element.
    if (copyStringAttribute(element, "AXRole").value_or(QString()) != "AXButton") return nullptr;
    return std::make_shared<AxeButton>(Private{}, std::move(app), element);
}

AxeButton::AxeButton(Private, std::shared_ptr<AxeApp> app, const Platform::AXElement& element)
    : app_(std::move(app)), element_(element) {}

const QStringList& AxeButton::possibleTitleValues() const {
    // The mutable optional lets this const getter read the element once and never again. The list
    // always has three entries in the order title, label and description, even when all are empty.
    if (!possibleTitleValues_) {
        QStringList titles;
        for (const char* attribute : {"AXTitle", "AXLabelValue", "AXDescription"})
            titles.append(copyStringAttribute(element_, attribute).value_or(QString()));
        possibleTitleValues_ = titles;
    }
    return *possibleTitleValues_;
}
