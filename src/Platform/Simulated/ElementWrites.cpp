/*
 * Applies accessibility attribute writes to the desktop state and records each successful one in
 * the journal. writeAttribute first asks the element's application for a fault that carries an
 * error. It then dispatches by node kind to the window, application or element writer. Each writer
 * checks the attribute name and then the value's type, returning attributeUnsupported or
 * illegalArgument. A type mismatch is caught before any state is touched. journalValue renders the
 * written value as JSON for the journal entry.
 */
#include <cmath>

#include "Platform/Simulated/ElementOperations.h"
#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/WindowEffects.h"

namespace Platform::Simulated {

namespace {

// Frames stay finite, so a saved desktop always loads again.
bool areFinite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Both position and size writes clear unzoomedFrame along with setting the frame.
AXError writeWindow(DesktopState& state, Node& node, const QString& name, const AXValue& value) {
    WindowState& w = *node.window;
    App& app = state.apps.at(node.app);
    if (name == "AXPosition") {
        const auto* point = std::get_if<AXPoint>(&value);
        if (!point || !areFinite(point->x, point->y)) return AXError::illegalArgument;
        w.frame.origin = *point;
        w.unzoomedFrame.reset();
    } else if (name == "AXSize") {
        const auto* size = std::get_if<AXSize>(&value);
        // NaN and infinite sizes are refused, as are negative ones; a zero width or height is
        // accepted.
        if (!size || !areFinite(size->width, size->height) || size->width < 0 || size->height < 0)
            return AXError::illegalArgument;
        w.frame.size = *size;
        w.unzoomedFrame.reset();
    } else if (name == "AXMinimized" || name == "AXMain" || name == "AXFocused") {
        const auto* flag = std::get_if<bool>(&value);
        if (!flag) return AXError::illegalArgument;
        // Writing false to AXMain or AXFocused succeeds but changes nothing. Only true makes this
        // window the app's main or focused window.
        if (name == "AXMinimized")
            setMinimized(state, node.id, *flag);
        else if (*flag && name == "AXMain")
            app.mainWindow = node.id;
        else if (*flag)
            app.focusedWindow = node.id;
    } else {
        return AXError::attributeUnsupported;
    }
    return AXError::success;
}

AXError writeApplication(DesktopState& state, Node& node, const QString& name,
                         const AXValue& value) {
    const auto* flag = std::get_if<bool>(&value);
    // An unsupported name is reported before the value's type is checked.
    if (name != "AXFrontmost" && name != "AXHidden") return AXError::attributeUnsupported;
    if (!flag) return AXError::illegalArgument;
    if (name == "AXHidden") {
        state.apps.at(node.app).hidden = *flag;
        // Hiding the frontmost app leaves no app frontmost, and unhiding does not bring it back.
        if (*flag && state.frontmost == node.app) state.frontmost.reset();
    } else if (*flag && !activate(state, node.app)) {
        return AXError::cannotComplete;
    }
    return AXError::success;
}

AXError writeElement(DesktopState& state, Node& node, const QString& name, const AXValue& value) {
    // AXValue is writable on a node that already holds a value or has a text role, and only with
    // text.
    if (name == "AXValue" && (node.value || isTextRole(node.role))) {
        const auto* text = std::get_if<QString>(&value);
        if (!text) return AXError::illegalArgument;
        node.value = *text;
    } else if (name == "AXFocused" && node.kind == NodeKind::element) {
        const auto* flag = std::get_if<bool>(&value);
        if (!flag) return AXError::illegalArgument;
        // Focus is one element per window.
        if (*flag) {
            // Focusing one element first clears focus on every other element of the same window.
            // Writing false clears only this element.
            for (NodeId id : windowDescendants(state, state.windowOf(node.id)))
                if (state.node(id)->focused.value_or(false)) state.node(id)->focused = false;
        }
        node.focused = *flag;
    } else {
        return AXError::attributeUnsupported;
    }
    return AXError::success;
}

}  // namespace

// Geometry becomes number arrays: [x, y], [width, height] or [x, y, width, height]. Elements
// become their paths, and an empty value becomes JSON null.
QJsonValue journalValue(const DesktopState& state, const AXValue& value) {
    struct Visitor {
        const DesktopState& state;
        QJsonValue operator()(std::monostate) const { return QJsonValue(); }
        QJsonValue operator()(const QString& text) const { return text; }
        QJsonValue operator()(bool flag) const { return flag; }
        QJsonValue operator()(std::int64_t n) const { return qint64(n); }
        QJsonValue operator()(double n) const { return n; }
        QJsonValue operator()(AXPoint p) const { return QJsonArray{p.x, p.y}; }
        QJsonValue operator()(AXSize s) const { return QJsonArray{s.width, s.height}; }
        QJsonValue operator()(AXRect r) const {
            return QJsonArray{r.origin.x, r.origin.y, r.size.width, r.size.height};
        }
        QJsonValue operator()(AXElement e) const { return pathOf(state, e.id()); }
        QJsonValue operator()(const std::vector<AXElement>& list) const {
            QJsonArray paths;
            for (const auto& e : list) paths.append(pathOf(state, e.id()));
            return paths;
        }
    };
    return std::visit(Visitor{state}, value);
}

AXError writeAttribute(DesktopState& state, NodeId id, const QString& attribute,
                       const AXValue& value) {
    // The id must name an existing node. The fault check runs before any validation, so a faulted
    // attribute returns the fault's error even for a value that would be refused.
    Node& node = *state.node(id);
    if (const Fault* fault = faultFor(state, node, attribute); fault && fault->error)
        return *fault->error;
    // The path is taken before the write, so the journal names the element by the path it had when
    // the call arrived.
    const QString path = pathOf(state, id);
    AXError status = AXError::attributeUnsupported;
    switch (node.kind) {
        case NodeKind::application:
            status = writeApplication(state, node, attribute, value);
            break;
        case NodeKind::window:
            status = writeWindow(state, node, attribute, value);
            break;
        default:
            status = writeElement(state, node, attribute, value);
    }
    // Only successful writes are journaled; a refused write leaves no entry.
    if (status == AXError::success) {
        state.journalAppend({{"event", "set"},
                             {"element", path},
                             {"attribute", attribute},
                             {"value", journalValue(state, value)}});
    }
    return status;
}

}  // namespace Platform::Simulated
