#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "Core/Accessibility/AxeHelpersProtocol.h"

class AxeApp;

// Accessibility wrapper of a button inside a window. A reference type made with make().
class AxeButton : public AxeHelpersProtocol {
    struct Private {
        explicit Private() = default;
    };

public:
    // Nothing unless the element's "AXRole" reads exactly "AXButton".
    static std::shared_ptr<AxeButton> make(std::shared_ptr<AxeApp> app,
                                           const Platform::AXElement& element);
    AxeButton(Private, std::shared_ptr<AxeApp> app, const Platform::AXElement& element);
    AxeButton(const AxeButton&) = delete;
    AxeButton& operator=(const AxeButton&) = delete;

    const std::shared_ptr<AxeApp>& app() const { return app_; }
    const Platform::AXElement& element() const override { return element_; }

    // "AXTitle", "AXLabelValue" and "AXDescription", empty text for each that cannot be read;
    // read on first use and kept.
    const QStringList& possibleTitleValues() const;

private:
    std::shared_ptr<AxeApp> app_;
    Platform::AXElement element_;
    mutable std::optional<QStringList> possibleTitleValues_;
};
