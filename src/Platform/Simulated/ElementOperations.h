#pragma once

#include "Platform/Simulated/DesktopState.h"

// The accessibility operations on a desktop state, without counting, locking or permission
// checks (SimulatedAccessibility does those). The element must exist and belong to a running
// application.
namespace Platform::Simulated {

// The fault of the element's application that answers for this attribute, if any. An empty
// attribute asks for faults that apply to every call ("*" with an error).
const Fault* faultFor(const DesktopState& state, const Node& node, const QString& attribute);

AXError readAttribute(const DesktopState& state, const Node& node, const QString& attribute,
                      AXValue& value);
AXError writeAttribute(DesktopState& state, NodeId id, const QString& attribute,
                       const AXValue& value);
AXError performAction(DesktopState& state, NodeId id, const QString& action);
// Journals a press and, when the element is enabled, runs its effect.
void pressElement(DesktopState& state, NodeId id);

// The value as it appears in the journal (elements as paths, points as [x, y]).
QJsonValue journalValue(const DesktopState& state, const AXValue& value);
AXValue valueFromJson(const QJsonValue& value);

}  // namespace Platform::Simulated
