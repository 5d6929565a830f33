#pragma once

#include <sys/types.h>
#include <QString>
#include <QStringList>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace Platform {

// Status codes of the accessibility interface; the numeric values are the platform's.
enum class AXError : std::int32_t {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidUIElement = -25202,
    invalidUIElementObserver = -25203,
    cannotComplete = -25204,
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211,
    noValue = -25212,
    parameterizedAttributeUnsupported = -25213,
    notEnoughPrecision = -25214,
};

// A handle of an interface element of some application. Comparable and copyable; the provider
// gives it meaning. A default-made handle refers to nothing.
class AXElement {
public:
    AXElement() = default;
    explicit AXElement(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool isNull() const { return id_ == 0; }
    auto operator<=>(const AXElement&) const = default;

private:
    std::uint64_t id_ = 0;
};

// Geometry values in accessibility coordinates (points, origin top-left of the primary screen).
struct AXPoint {
    double x = 0, y = 0;
    bool operator==(const AXPoint&) const = default;
};
struct AXSize {
    double width = 0, height = 0;
    bool operator==(const AXSize&) const = default;
};
struct AXRect {
    AXPoint origin;
    AXSize size;
    bool operator==(const AXRect&) const = default;
};

// An attribute value as the interface hands it out. monostate stands for "no value".
// AXPoint, AXSize and AXRect are the geometry value kinds (point = 1, size = 2, rect = 3).
using AXValue = std::variant<std::monostate, QString, bool, std::int64_t, double, AXPoint, AXSize,
                             AXRect, AXElement, std::vector<AXElement>>;

// What stands behind the accessibility calls: the simulated desktop here.
class AccessibilityProvider {
public:
    virtual ~AccessibilityProvider() = default;

    virtual AXElement applicationElement(pid_t pid) = 0;
    virtual AXElement systemWideElement() = 0;
    virtual AXError copyAttributeValue(const AXElement& element, const QString& attribute,
                                       AXValue& value) = 0;
    virtual AXError setAttributeValue(const AXElement& element, const QString& attribute,
                                      const AXValue& value) = 0;
    virtual AXError performAction(const AXElement& element, const QString& action) = 0;
    // The window number behind a window element.
    virtual AXError windowNumber(const AXElement& element, std::uint32_t& number) = 0;
    // Whether this process holds the Accessibility permission.
    virtual bool isProcessTrusted() = 0;
};

// The provider in use, and installing another (tests, the programs at start-up).
std::shared_ptr<AccessibilityProvider> accessibilityProvider();
void setAccessibilityProvider(std::shared_ptr<AccessibilityProvider> provider);

// The calls the automation core makes, forwarded to the provider in use.
AXElement axApplicationElement(pid_t pid);
AXError axCopyAttributeValue(const AXElement& element, const QString& attribute, AXValue& value);
AXError axSetAttributeValue(const AXElement& element, const QString& attribute,
                            const AXValue& value);
AXError axPerformAction(const AXElement& element, const QString& action);
AXError axGetWindow(const AXElement& element, std::uint32_t& number);
bool axIsProcessTrusted();

// Accessibility values: making and reading geometry values, and telling elements apart.
inline AXValue axValueCreatePoint(AXPoint point) {
    return point;
}
inline AXValue axValueCreateSize(AXSize size) {
    return size;
}
std::optional<AXPoint> axValueGetPoint(const AXValue& value);
std::optional<AXSize> axValueGetSize(const AXValue& value);
bool axValueIsGeometry(const AXValue& value);
bool axValueIsElement(const AXValue& value);

}  // namespace Platform
