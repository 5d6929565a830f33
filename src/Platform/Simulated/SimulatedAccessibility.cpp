/*
 * Answers accessibility calls from the simulated desktop's state. Every method but
 * systemWideElement runs inside withState and increments its own counter in s.counts. Methods that
 * take an element first pass it through usable, which turns a missing permission, a null element
 * or a vanished node into a status. Attribute reads, writes and actions then go to the element
 * operations, and window numbers also consult the application's faults. The system-wide element is
 * served apart, and only while the process is trusted.
 */
#include "Platform/Simulated/SimulatedAccessibility.h"

#include "Platform/Simulated/ElementOperations.h"

namespace Platform::Simulated {

namespace {

// The element's node when calls on it may be answered; otherwise the status to answer.
std::variant<Node*, AXError> usable(DesktopState& state, const AXElement& element) {
    // Order matters here. Without the permission every element, null or not, answers apiDisabled;
    // only then does a null element answer illegalArgument, before any lookup.
    if (!state.accessibilityTrusted) return AXError::apiDisabled;
    if (element.isNull()) return AXError::illegalArgument;
    Node* node = state.node(element.id());
    // A node that is gone, or one whose application is not running, answers invalidUIElement. at()
    // throws if the node names an application index out of range.
    if (!node || !state.apps.at(node->app).running) return AXError::invalidUIElement;
    return node;
}

// Only AXRole, AXFocusedApplication and AXFocusedUIElement are answered; any other attribute of
// the system-wide element answers attributeUnsupported.
AXError systemWideAttribute(DesktopState& state, const QString& attribute, AXValue& value) {
    if (attribute == "AXRole") {
        value = QString("AXSystemWide");
        return AXError::success;
    }
    if (attribute == "AXFocusedApplication" || attribute == "AXFocusedUIElement") {
        if (!state.frontmost) return AXError::noValue;
        const Node& app = *state.node(state.apps[*state.frontmost].element);
        if (attribute == "AXFocusedApplication") {
            value = AXElement(app.id);
            return AXError::success;
        }
        // AXFocusedUIElement is read from the frontmost application's own node, so it answers
        // exactly as that application's element would.
        return readAttribute(state, app, attribute, value);
    }
    return AXError::attributeUnsupported;
}

}  // namespace

AXElement SimulatedAccessibility::applicationElement(pid_t pid) {
    return desktop_->withState([&](DesktopState& s) {
        ++s.counts.applicationElement;
        if (const auto app = s.appWithPid(pid)) return AXElement(s.apps[*app].element);
        // An element for a process that does not exist: every call on it fails.
        auto [it, added] = s.deadProcessElements.try_emplace(pid, 0);
        if (added) it->second = s.nextNode++;
        return AXElement(it->second);
    });
}

AXElement SimulatedAccessibility::systemWideElement() {
    return AXElement(DesktopState::systemWideId);
}

AXError SimulatedAccessibility::copyAttributeValue(const AXElement& element,
                                                   const QString& attribute, AXValue& value) {
    return desktop_->withState([&](DesktopState& s) {
        ++s.counts.copy;
        // The system-wide id is special only while trusted. Untrusted, it falls through to usable
        // and answers apiDisabled.
        if (s.accessibilityTrusted && element.id() == DesktopState::systemWideId)
            return systemWideAttribute(s, attribute, value);
        const auto node = usable(s, element);
        if (const auto* error = std::get_if<AXError>(&node)) return *error;
        // Reading into a local leaves the caller's value untouched whenever the status is not
        // success.
        AXValue read;
        const AXError status = readAttribute(s, *std::get<Node*>(node), attribute, read);
        if (status == AXError::success) value = std::move(read);
        return status;
    });
}

AXError SimulatedAccessibility::setAttributeValue(const AXElement& element,
                                                  const QString& attribute, const AXValue& value) {
    return desktop_->withState([&](DesktopState& s) {
        ++s.counts.set;
        const auto node = usable(s, element);
        if (const auto* error = std::get_if<AXError>(&node)) return *error;
        return writeAttribute(s, std::get<Node*>(node)->id, attribute, value);
    });
}

AXError SimulatedAccessibility::performAction(const AXElement& element, const QString& action) {
    return desktop_->withState([&](DesktopState& s) {
        ++s.counts.perform;
        const auto node = usable(s, element);
        if (const auto* error = std::get_if<AXError>(&node)) return *error;
        return Simulated::performAction(s, std::get<Node*>(node)->id, action);
    });
}

AXError SimulatedAccessibility::windowNumber(const AXElement& element, std::uint32_t& number) {
    return desktop_->withState([&](DesktopState& s) {
        ++s.counts.windowNumber;
        const auto node = usable(s, element);
        if (const auto* error = std::get_if<AXError>(&node)) return *error;
        const Node& n = *std::get<Node*>(node);
        // A fault on this element for a null attribute name answers first. After it, any of the
        // application's faults marked windowNumberUnreadable, for every element or for this node,
        // answers its error, or failure when it has none.
        if (const Fault* fault = faultFor(s, n, QString())) return *fault->error;
        for (const Fault& fault : s.apps[n.app].faults) {
            if (fault.windowNumberUnreadable && (fault.everyElement || fault.node == n.id))
                return fault.error.value_or(AXError::failure);
        }
        // An element without window state answers illegalArgument, and number is then left
        // unchanged.
        if (!n.window) return AXError::illegalArgument;
        number = n.window->number;
        return AXError::success;
    });
}

bool SimulatedAccessibility::isProcessTrusted() {
    return desktop_->withState([](DesktopState& s) {
        ++s.counts.trusted;
        return s.accessibilityTrusted;
    });
}

}  // namespace Platform::Simulated
