#pragma once

#include <QString>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Core/Accessibility/AxeError.h"
#include "Core/Accessibility/AxeHelpersProtocol.h"
#include "Core/Accessibility/AxeVisitBudget.h"

class AxeApp;
class AxeButton;

// Accessibility wrapper of one window of an application. A reference type made with make();
// every property asks the accessibility interface afresh. Geometry is in accessibility
// coordinates (points, origin at the primary screen's top-left corner, y down).
class AxeWindow : public AxeHelpersProtocol, public std::enable_shared_from_this<AxeWindow> {
    struct Private {
        explicit Private() = default;
    };

public:
    // Nothing unless the element's "AXRole" reads exactly "AXWindow".
    static std::shared_ptr<AxeWindow> make(std::shared_ptr<AxeApp> app,
                                           const Platform::AXElement& element);
    AxeWindow(Private, std::shared_ptr<AxeApp> app, const Platform::AXElement& element);
    AxeWindow(const AxeWindow&) = delete;
    AxeWindow& operator=(const AxeWindow&) = delete;

    const std::shared_ptr<AxeApp>& app() const { return app_; }
    const Platform::AXElement& element() const override { return element_; }

    // The platform's window number; nothing when it cannot be read.
    std::optional<std::uint32_t> windowNumber() const;

    // Whether this is the application's main (focused) window, by window number. Two
    // unreadable numbers, or no such window and an unreadable number, count as the same.
    bool isMainWindow() const;
    bool isFocused() const;
    // Fills the main screen's usable area, with a leniency of 10 points in width and height
    // but exactly at the usable area's origin.
    bool isMaximized() const;
    bool isFloating() const;
    // Position and size, each component truncated toward zero; nothing when unreadable.
    std::optional<Platform::AXRect> frame() const;

    // The operations below return this window when they did their work, nothing when they did
    // not get that far. The accessibility writes' own status is ignored.

    // Minimizes (true) or restores (false) unless the window already is in that state.
    std::shared_ptr<AxeWindow> setMinimized(bool minimized);
    // Moves within the main screen's usable area, measured from the screen's top-left corner;
    // a missing coordinate keeps the current one.
    std::shared_ptr<AxeWindow> moveTo(std::optional<double> x, std::optional<double> y);
    std::shared_ptr<AxeWindow> moveToPercent(std::optional<std::int64_t> x,
                                             std::optional<std::int64_t> y);
    // Resizes to at least 1 point and at most the usable area; missing keeps the current size.
    std::shared_ptr<AxeWindow> resizeTo(std::optional<double> width, std::optional<double> height);
    std::shared_ptr<AxeWindow> resizeToPercent(std::optional<std::int64_t> width,
                                               std::optional<std::int64_t> height);

    // The first button known by the title (exactly, or containing it with partialMatch);
    // unless acceptFirst, the first such button that is enabled. When the walk of the window's
    // tree runs out of its AxeVisitBudget, the buttons it reached are chosen from; a stop
    // request finds nothing.
    std::expected<std::shared_ptr<AxeButton>, AxeError> findButton(const QString& title,
                                                                   bool partialMatch,
                                                                   bool acceptFirst,
                                                                   std::stop_token stop);
    // The buttons in the subtree of an element (itself included), depth first, each before its
    // descendants. Cycles and trees deeper than maxButtonSearchDepth are cut off; each element
    // read counts against the budget, and the walk ends where the budget does.
    std::vector<Platform::AXElement> buttonElements(const Platform::AXElement& root,
                                                    AxeVisitBudget& budget) const;

    static constexpr int maxButtonSearchDepth = 200;

private:
    bool isSameWindowAs(const QString& applicationAttribute) const;

    std::shared_ptr<AxeApp> app_;
    Platform::AXElement element_;
};

// An AxeWindow for every element that is a window, in order; the others are dropped.
std::vector<std::shared_ptr<AxeWindow>> axeWindowsFromElements(
    const std::vector<Platform::AXElement>& elements, const std::shared_ptr<AxeApp>& app);
