/*
 * Writes a Boolean to the wrapped element's attribute, discarding the status.
 */
#include "Core/Accessibility/AxeHelpersProtocol.h"

void AxeHelpersProtocol::setBoolAttribute(const QString& attribute, bool value) const {
    (void)Platform::axSetAttributeValue(element(), attribute, Platform::AXValue(value));
}
