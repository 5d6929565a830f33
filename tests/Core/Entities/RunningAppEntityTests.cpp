// Running-application snapshots.

#include <gtest/gtest.h>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/RunningAppEntity.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// snapshot replaces the whole desktop with the given JSON, then snapshots the running
// com.example.mail. This lets one test take several snapshots of different desktops.
class RunningAppEntityTest : public TestSupport::SimulatedDesktopFixture {
protected:
    RunningAppEntity snapshot(const QString& json) {
        loadDesktop(json);
        return RunningAppEntity::fromApp(
            AxeApp::make(runningApplicationForTarget("com.example.mail")));
    }
};

}  // namespace

// Windows keep the desktop's order. mainWindow 78 resolves to "Draft" and focusedWindow 77 to
// "Inbox", and "frontmost" marks the app frontmost. The state line joins frontmost and hidden with
// a comma, and the value's display text is the app's name.
TEST_F(RunningAppEntityTest, SnapshotsTheApplicationAndItsWindows) {
    const auto app = snapshot(R"({"frontmost": "com.example.mail", "applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "hidden": true,
         "windows": [{"number": 77, "title": "Inbox"}, {"number": 78, "title": "Draft"}],
         "mainWindow": 78, "focusedWindow": 77}]})");
    EXPECT_EQ(app.name, "Mail");
    ASSERT_EQ(app.windows.size(), 2u);
    EXPECT_EQ(app.windows[0].title, "Inbox");
    EXPECT_EQ(app.windows[1].title, "Draft");
    ASSERT_TRUE(app.mainWindow && app.focusedWindow);
    EXPECT_EQ(app.mainWindow->title, "Draft");
    EXPECT_EQ(app.focusedWindow->title, "Inbox");
    EXPECT_TRUE(app.isFrontmost);
    EXPECT_TRUE(app.isHidden);
    EXPECT_EQ(app.descriptionText(),
              "Name..........: Mail\n"
              "State.........: frontmost, hidden\n"
              "Windows.......: 2\n"
              "Main window...: Draft\n"
              "Focused window: Inbox");
    EXPECT_EQ(Platform::displayText(Platform::IntentValueTraits<RunningAppEntity>::toValue(app)),
              "Mail");
}

// With no main or focused window given, both still come back as the single window 77, with
// internalID "512:77" (pid, then window number). Each of the three snapshots has its own id, so
// ids differ though they name one window.
TEST_F(RunningAppEntityTest, AMainWindowThatIsAlsoFocusedIsThreeSeparateSnapshots) {
    const auto app = snapshot(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "windows": [{"number": 77, "title": "Inbox"}]}]})");
    ASSERT_EQ(app.windows.size(), 1u);
    ASSERT_TRUE(app.mainWindow && app.focusedWindow);
    EXPECT_EQ(app.mainWindow->internalID, "512:77");
    EXPECT_EQ(app.focusedWindow->internalID, "512:77");
    EXPECT_NE(app.mainWindow->id, app.windows[0].id);
    EXPECT_NE(app.focusedWindow->id, app.mainWindow->id);
    EXPECT_FALSE(app.isFrontmost);
}

// An error on every element and attribute gives the same result as no windows: no windows, no main
// or focused window, and frontmost and hidden both false despite the JSON. The description's
// fields are left empty.
TEST_F(RunningAppEntityTest, WithoutWindowsOrReadableAttributesOrName) {
    const char* noWindows = R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512}]})";
    const char* refusesEveryRead = R"({"frontmost": "com.example.mail", "applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "hidden": true, "windows": [{"number": 77}],
         "faults": [{"element": "*", "attribute": "*", "error": -25204}]}]})";
    for (const char* json : {noWindows, refusesEveryRead}) {
        SCOPED_TRACE(json);
        const auto app = snapshot(json);
        EXPECT_EQ(app.name, "Mail");
        EXPECT_TRUE(app.windows.empty());
        EXPECT_FALSE(app.mainWindow.has_value());
        EXPECT_FALSE(app.focusedWindow.has_value());
        EXPECT_FALSE(app.isFrontmost);
        EXPECT_FALSE(app.isHidden);
        EXPECT_EQ(app.descriptionText(),
                  "Name..........: Mail\nState.........: \nWindows.......: 0\n"
                  "Main window...: \nFocused window: ");
    }

    // A missing name reads "unknown", while a blank one is kept as " ". In both cases window 77 is
    // left out of the snapshot.
    const auto nameless = snapshot(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "running": true, "pid": 512,
         "windows": [{"number": 77}]}]})");
    EXPECT_EQ(nameless.name, "unknown");
    EXPECT_TRUE(nameless.windows.empty());
    EXPECT_FALSE(nameless.mainWindow.has_value());

    const auto blank = snapshot(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": " ", "running": true, "pid": 512,
         "windows": [{"number": 77}]}]})");
    EXPECT_EQ(blank.name, " ");
    EXPECT_TRUE(blank.windows.empty());
}

// Properties come in the definition's order, each with its display title.
TEST_F(RunningAppEntityTest, EntityTypeTitles) {
    const auto& type = Platform::entityDefinition<RunningAppEntity>();
    EXPECT_EQ(type.typeDisplay(), "Running App (Trevalk, static snapshot)");
    QStringList rows;
    for (const auto& property : type.properties()) rows << property.name + "=" + property.title;
    EXPECT_EQ(rows,
              (QStringList{"name=Name", "mainWindow=Main Window", "focusedWindow=Focused Window",
                           "windows=Windows", "isFrontmost=Is Frontmost?", "isHidden=Is Hidden?"}));
}
