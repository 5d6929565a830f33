#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "Core/Accessibility/AxeHelpersProtocol.h"
#include "Platform/Workspace/Workspace.h"

class AxeMenuBar;
class AxeWindow;

// Accessibility wrapper of one running application. A reference type: made with make() and
// shared; the windows and buttons found through it keep it alive.
class AxeApp : public AxeHelpersProtocol, public std::enable_shared_from_this<AxeApp> {
    struct Private {
        explicit Private() = default;
    };

public:
    // Creates the application element from the application's process identifier.
    static std::shared_ptr<AxeApp> make(Platform::RunningApplicationRef app);
    AxeApp(Private, Platform::RunningApplicationRef app);
    AxeApp(const AxeApp&) = delete;
    AxeApp& operator=(const AxeApp&) = delete;

    const Platform::RunningApplicationRef& app() const { return app_; }
    const Platform::AXElement& element() const override { return element_; }

    // The first of "AXWindows" whose window number is readable and equal; nothing otherwise.
    std::shared_ptr<AxeWindow> windowWithID(std::uint32_t windowNumber);

    // The menu bar, read on first use and then kept. A failed read keeps nothing, so the next
    // use reads again. Defined in AxeAppMenuBar.cpp.
    std::shared_ptr<AxeMenuBar> menuBar();

    // The window an attribute of the application names ("AXMainWindow", "AXFocusedWindow").
    std::shared_ptr<AxeWindow> windowForAttribute(const QString& attribute);

private:
    Platform::RunningApplicationRef app_;
    Platform::AXElement element_;
    std::optional<Platform::AXElement> menuBarElement_;
    std::weak_ptr<AxeMenuBar> menuBar_;
};
