#pragma once

// A small desktop for the window actions that take snapshots: Mail in the background with
// windows in several states, Notes in front. Snapshots are taken as Get Windows takes them.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/WindowEntity.h"
#include "Platform/Simulated/WindowEffects.h"
#include "support/ActionTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

// The main screen is 1440x900 with a 25-point menu bar: its usable area is [0, 25, 1440, 875]
// in accessibility coordinates.
//   77 Inbox: standard, main window, frame [100, 50, 800, 600]
//   78 Compose: dialog, modal, focused window
//   79 Palette: floating
//   80 Movie: minimized and full screen
//   81 Broken: its state attributes can't be read (errors, a value of the wrong type)
//   82 Inspector: system floating
//   83 Zoomed: exactly the usable area, with the frame it was zoomed from
//   84 Almost: 8 points narrower and 10 points shorter than the usable area, at its origin
//   85 Shifted: fills the usable area but 1 point to the right
//   86 Fixed: has no zoom button
inline const char* const windowStateDesktop = R"({
  "screens": [{"frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875]}],
  "frontmost": "com.example.notes",
  "applications": [
    {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
     "windows": [
       {"number": 77, "title": "Inbox", "frame": [100, 50, 800, 600]},
       {"number": 78, "title": "Compose", "subrole": "AXDialog", "modal": true,
        "frame": [300, 200, 500, 400]},
       {"number": 79, "title": "Palette", "subrole": "AXFloatingWindow",
        "frame": [1200, 100, 200, 300]},
       {"number": 80, "title": "Movie", "minimized": true, "fullScreen": true,
        "frame": [0, 0, 1440, 900]},
       {"number": 81, "title": "Broken", "frame": [50, 60, 700, 500]},
       {"number": 82, "title": "Inspector", "subrole": "AXSystemFloatingWindow",
        "frame": [10, 40, 250, 300]},
       {"number": 83, "title": "Zoomed", "frame": [0, 25, 1440, 875],
        "unzoomedFrame": [200, 150, 640, 480]},
       {"number": 84, "title": "Almost", "frame": [0, 25, 1432, 865]},
       {"number": 85, "title": "Shifted", "frame": [1, 25, 1440, 875]},
       {"number": 86, "title": "Fixed", "zoomButton": false, "frame": [400, 300, 300, 200]}
     ],
     "mainWindow": 77, "focusedWindow": 78,
     "faults": [
       {"element": "window:81", "attribute": "AXMinimized", "value": "yes"},
       {"element": "window:81", "attribute": "AXFullScreen", "error": -25205},
       {"element": "window:81", "attribute": "AXModal", "error": -25204},
       {"element": "window:81", "attribute": "AXSubrole", "error": -25204}
     ]},
    {"bundleIdentifier": "com.example.notes", "name": "Notes", "running": true, "pid": 600,
     "windows": [{"number": 90, "title": "Note", "frame": [20, 30, 400, 300]}]}
  ]
})";

class WindowStateFixture : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        loadDesktop(windowStateDesktop);
        baseline_ = storedCount();
    }

    // The runs counted since the test began.
    qint64 runCount() const { return storedCount() - baseline_; }

    // A snapshot of one of Mail's windows, taken now.
    static WindowEntity snapshot(std::uint32_t number,
                                 const QString& bundleIdentifier = "com.example.mail") {
        const auto app = AxeApp::make(runningApplicationForTarget(bundleIdentifier));
        const auto window = app->windowWithID(number);
        EXPECT_TRUE(window) << "no window " << number;
        if (!window) return {};
        const auto entity = WindowEntity::fromWindow(*window);
        EXPECT_TRUE(entity) << "no snapshot of window " << number;
        return entity.value_or(WindowEntity{});
    }
    static std::vector<WindowEntity> snapshots(std::initializer_list<std::uint32_t> numbers) {
        std::vector<WindowEntity> entities;
        for (const auto number : numbers) entities.push_back(snapshot(number));
        return entities;
    }

    void closeWindow(std::uint32_t number) {
        desktop().withState([number](Platform::Simulated::DesktopState& state) {
            Platform::Simulated::closeWindow(state, state.windowWithNumber(number));
        });
    }

    // The result, or the message of what the action threw.
    template <class Action>
    static auto run(const Action& action, std::stop_token stop = {}) {
        return TestSupport::performAction(action, stop);
    }

    // A window's frame as the desktop holds it, "[x,y,width,height]".
    std::string frameOf(std::uint32_t number) const {
        return QJsonDocument(window(number)["frame"].toArray())
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }
    static std::string frame(double x, double y, double width, double height) {
        return QJsonDocument(QJsonArray{x, y, width, height})
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }

private:
    static qint64 storedCount() { return TestSupport::storedRunCount(); }
    qint64 baseline_ = 0;
};
