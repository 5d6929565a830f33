#pragma once

#include <QString>

#include "Platform/Accessibility/Accessibility.h"

// What every accessibility wrapper offers: the element it stands for, and writes to it.
class AxeHelpersProtocol {
public:
    virtual ~AxeHelpersProtocol() = default;

    virtual const Platform::AXElement& element() const = 0;

    // Sets a Boolean attribute of element(). The status is ignored: callers report success by
    // having tried, as the accessibility writes of every operation do.
    void setBoolAttribute(const QString& attribute, bool value) const;

protected:
    AxeHelpersProtocol() = default;
    AxeHelpersProtocol(const AxeHelpersProtocol&) = default;
    AxeHelpersProtocol& operator=(const AxeHelpersProtocol&) = default;
};
