#pragma once

// Tests against a simulated desktop.
//
// Derive the test fixture from TestSupport::SimulatedDesktopFixture and load a desktop from
// inline JSON (the format of docs/simulated-desktop.md) at the start of the test or in SetUp:
//
//   class WindowTest : public TestSupport::SimulatedDesktopFixture {};
//
//   TEST_F(WindowTest, MinimizesTheWindow) {
//       loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail",
//           "running": true, "pid": 512, "windows": [{"number": 77, "title": "Inbox"}]}]})");
//       ... run the code under test ...
//       EXPECT_EQ(lastEvent("set")["attribute"], "AXMinimized");
//       EXPECT_EQ(window(77)["minimized"], true);
//   }
//
// loadDesktop installs the desktop behind every platform interface (accessibility, workspace,
// screens, keyboard events, automation permissions) and a fresh ManualClock, with the
// applications root in a temporary folder; teardown uninstalls both. For parameterised tests
// or other fixtures, hold a TestSupport::SimulatedDesktopScope member instead: it does the same
// without being a fixture.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Clock/ManualClock.h"
#include "Platform/Simulated/Desktop.h"

namespace TestSupport {

class SimulatedDesktopScope {
public:
    SimulatedDesktopScope();
    ~SimulatedDesktopScope();
    SimulatedDesktopScope(const SimulatedDesktopScope&) = delete;
    SimulatedDesktopScope& operator=(const SimulatedDesktopScope&) = delete;

    // Loads a desktop, makes its bundle folders and installs it; a refused desktop fails the
    // test (ADD_FAILURE) and leaves an empty desktop installed. Returns the desktop.
    Platform::Simulated::Desktop& loadDesktop(const QString& json);
    // The message a desktop is refused with, or the one its bundle folders could not be made
    // with; empty when loadDesktop would take it.
    QString loadError(const QString& json);

    Platform::Simulated::Desktop& desktop() const { return *desktop_; }
    std::shared_ptr<Platform::Simulated::Desktop> sharedDesktop() const { return desktop_; }
    Platform::ManualClock& clock() const { return *clock_; }
    // The folder that holds the desktop file's neighbours (the applications root is "apps" in it).
    QString folder() const { return folder_.path(); }

    // The journal, its entries of one kind, and the last entry of a kind ({} when none).
    QJsonArray journal() const;
    QJsonArray events(const QString& kind) const;
    QJsonObject lastEvent(const QString& kind) const;
    // The elements of the journal's entries of one kind ("press", "pick", "raise", "set"), in
    // order.
    QStringList touched(const QString& kind) const;
    // The element at a path ("window:77/button:Send"); a null element when none.
    Platform::AXElement element(const QString& path) const;
    // Current state of one window or application, as the desktop file would show it.
    QJsonObject window(quint32 number) const;
    QJsonObject application(const QString& bundleIdentifier) const;

private:
    QTemporaryDir folder_;
    std::shared_ptr<Platform::ManualClock> clock_;
    std::shared_ptr<Platform::Simulated::Desktop> desktop_;
};

class SimulatedDesktopFixture : public ::testing::Test, public SimulatedDesktopScope {};

}  // namespace TestSupport
