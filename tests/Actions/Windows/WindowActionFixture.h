/*
 * Each test starts from mailDesktop, and the helpers work on what an action returns. SetUp loads
 * the desktop before it touches the standard Defaults. run passes parameter values to the action
 * the way the host does. windowsOf and listOf convert between an IntentValue and a list of
 * WindowEntity, and titlesOf reduces either form to the window titles. closeInbox changes the
 * desktop directly through the accessibility layer rather than through an action.
 */
#pragma once

#include <QStringList>
#include <vector>

#include "Core/Entities/WindowEntity.h"
#include "Platform/Defaults/Defaults.h"
#include "support/ActionTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

namespace WindowActionTest {

// Mail (pid 512, frontmost): Inbox (77, main, focused), Palette (78, floating), Archive (79,
// minimized), Old (80, its minimized state unreadable). Notes: running, no windows. Sketch:
// installed, launches in 1 s with one window. Broken: installed, opening fails.
inline const char* mailDesktop = R"({"frontmost": "com.example.mail", "applications": [
    {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
     "bundlePath": "/Applications/Mail.app",
     "windows": [
        {"number": 77, "title": "Inbox",
         "children": [{"role": "AXButton", "title": "Close", "press": "closeWindow"}]},
        {"number": 78, "title": "Palette", "subrole": "AXFloatingWindow"},
        {"number": 79, "title": "Archive 2023", "minimized": true},
        {"number": 80, "title": "Old"}],
     "mainWindow": 77, "focusedWindow": 77,
     "faults": [{"element": "window:80", "attribute": "AXMinimized", "error": -25204}]},
    {"bundleIdentifier": "com.example.notes", "name": "Notes", "running": true, "pid": 600,
     "bundlePath": "/Applications/Notes.app"},
    {"bundleIdentifier": "com.example.sketch", "name": "Sketch", "launchSeconds": 1,
     "bundlePath": "/Applications/Sketch.app", "windows": [{"number": 90, "title": "Sketch 1"}]},
    {"bundleIdentifier": "com.example.broken", "name": "Broken", "openFails": true,
     "bundlePath": "/Applications/Broken.app"}]})";

class Fixture : public TestSupport::SimulatedDesktopFixture {
protected:
    // Reloads the whole desktop for each test, so Archive's minimized state, Old's unreadable
    // AXMinimized and the launch behaviour of Sketch and Broken are the same every time.
    void SetUp() override {
        loadDesktop(mailDesktop);
        Platform::Defaults::standard();  // made on the main thread, as the programs do
    }

    // Returns the stored count as it is; no baseline is taken in SetUp, so a test compares counts
    // before and after rather than expecting zero.
    static qint64 runCount() { return TestSupport::storedRunCount(); }

    // Runs an action with these parameter values as the host does.
    template <class Action>
    static Platform::IntentValue run(Platform::ParameterValues values) {
        return TestSupport::runAsHost<Action>(std::move(values));
    }

    // Calls value() on the conversion without checking it first, so a result that is not a window
    // list fails here and is never treated as empty.
    static std::vector<WindowEntity> windowsOf(const Platform::IntentValue& value) {
        return Platform::IntentValueTraits<std::vector<WindowEntity>>::fromValue(value).value();
    }
    static QStringList titlesOf(const std::vector<WindowEntity>& windows) {
        QStringList titles;
        for (const WindowEntity& window : windows) titles << window.title;
        return titles;
    }
    // Titles come back in list order, so a test can check order as well as contents.
    static QStringList titlesOf(const Platform::IntentValue& value) {
        return titlesOf(windowsOf(value));
    }
    static Platform::IntentValue listOf(const std::vector<WindowEntity>& windows) {
        return Platform::IntentValueTraits<std::vector<WindowEntity>>::toValue(windows);
    }
    // Inbox's Close button is declared with the press effect closeWindow, so pressing it removes
    // window 77 from the simulated desktop without running any action.
    void closeInbox() { Platform::axPerformAction(element("window:77/button:Close"), "AXPress"); }
};

}  // namespace WindowActionTest
