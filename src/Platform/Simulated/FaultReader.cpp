/*
 * Parses an application's fault list from the desktop file into Fault records, refusing a
 * malformed entry with a message that says where it is. An entry names an element path, or "*" for
 * every element. Paths resolve relative to the application, so they must name one of its elements.
 * An entry is either a window-number fault or an attribute fault with exactly one of "error" and
 * "value".
 */
#include "Platform/Simulated/FaultReader.h"

#include "Platform/Simulated/ElementPaths.h"

namespace Platform::Simulated {

namespace {

Fault readFault(const DesktopState& state, int app, const JsonPlace& place) {
    place.allowOnly({"element", "attribute", "error", "value", "windowNumber"});
    if (!place.has("element")) place.refuse("missing \"element\"");
    Fault fault;
    fault.element = place.field("element").string();
    fault.everyElement = fault.element == "*";
    if (!fault.everyElement) {
        // Resolving with the app as ownApp makes a path into another application yield 0, which is
        // refused.
        fault.node = resolvePath(state, fault.element, app);
        if (!fault.node)
            place.field("element").refuse("no element of this application at this path");
    }
    if (place.has("error")) {
        const JsonPlace error = place.field("error");
        // The accessibility interface's failure codes.
        fault.error = AXError(error.integer(-25214, -25200));
    }
    if (place.has("value")) {
        const JsonPlace value = place.field("value");
        if (value.value().isObject() || value.value().isArray())
            value.refuse("expected a text, number, true, false or null");
        fault.value = value.value();
    }
    fault.attribute = place.optionalString("attribute");
    if (place.has("windowNumber")) {
        if (place.field("windowNumber").string() != "unreadable")
            place.field("windowNumber").refuse("expected \"unreadable\"");
        // A window-number fault may still carry an error, but not an attribute or value.
        if (fault.attribute || fault.value)
            place.refuse("a window-number fault takes no \"attribute\" or \"value\"");
        fault.windowNumberUnreadable = true;
        return fault;
    }
    if (!fault.attribute) place.refuse("missing \"attribute\" (or \"windowNumber\")");
    if (fault.error.has_value() == fault.value.has_value())
        place.refuse("expected either \"error\" or \"value\"");
    return fault;
}

}  // namespace

std::vector<Fault> readFaults(const DesktopState& state, int app, const JsonPlace& place) {
    std::vector<Fault> faults;
    for (qsizetype i = 0; i < place.array().size(); ++i)
        faults.push_back(readFault(state, app, place.at(i)));
    return faults;
}

}  // namespace Platform::Simulated
