// Window snapshots: what they hold, how they resolve back, their description.

#include <gtest/gtest.h>

#include <QJsonObject>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/WindowEntity.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// Mail (pid 512): Inbox (77, main and focused, fills the usable area), Palette (78, floating,
// minimized, modal, full screen), Untitled (79, its title, frame and number unreadable).
const char* mailDesktop = R"({"frontmost": "com.example.mail", "applications": [
    {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
     "windows": [
        {"number": 77, "title": "Inbox", "frame": [0, 25, 1440, 875],
         "children": [{"role": "AXButton", "title": "Close", "press": "closeWindow"}]},
        {"number": 78, "title": "Palette", "subrole": "AXFloatingWindow", "frame": [10.9, 20, 300, 200],
         "minimized": true, "modal": true, "fullScreen": true},
        {"number": 79, "title": "Untitled", "frame": [5, 6, 7, 8]}],
     "mainWindow": 77, "focusedWindow": 77,
     "faults": [
        {"element": "window:79", "attribute": "AXTitle", "error": -25204},
        {"element": "window:79", "attribute": "AXPosition", "error": -25204},
        {"element": "window:79", "windowNumber": "unreadable"}]},
    {"bundleIdentifier": "com.example.notes", "name": "Notes", "bundlePath": "/Applications/Notes.app"}]})";

// Every test starts from mailDesktop. liveWindow and snapshot reach Mail through its running
// application, and pressClose closes Inbox.
class WindowEntityTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(mailDesktop); }

    // The element path "window:N" picks the window by number. A null window is reported but still
    // returned.
    std::shared_ptr<AxeWindow> liveWindow(quint32 number) {
        auto app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
        auto window = AxeWindow::make(app, element(QStringLiteral("window:%1").arg(number)));
        EXPECT_NE(window, nullptr);
        return window;
    }
    // A failed snapshot is reported, and a default WindowEntity is returned so the test can go on.
    WindowEntity snapshot(quint32 number) {
        auto entity = WindowEntity::fromWindow(*liveWindow(number));
        EXPECT_TRUE(entity.has_value());
        return entity.value_or(WindowEntity{});
    }
    // Presses the Close button of window 77, whose press action closes the window on the simulated
    // desktop.
    void pressClose() { Platform::axPerformAction(element("window:77/button:Close"), "AXPress"); }
};

}  // namespace

// windowID reads the piece after the last colon, after empty pieces are dropped, so "512:" gives
// 512. One leading '+' is accepted, and values run from 0 to 4294967295. "00000", a lone sign, a
// minus, any space, letters and 4294967296 give nothing, while "0" gives 0.
TEST(WindowEntityID, IsTheNumberAfterTheLastColon) {
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"512:77", 77},
        {"a:b:77", 77},
        {"512:+77", 77},
        {"512:", 512},  // empty pieces are dropped first
        {"512:4294967295", 4294967295u},
        {"512:0", 0},
        {"512:00000", std::nullopt},
        {"", std::nullopt},
        {":::", std::nullopt},
        {"512:4294967296", std::nullopt},
        {"512:x", std::nullopt},
        {"512:-1", std::nullopt},
        {"512:+", std::nullopt},
        {"512:7 7", std::nullopt},
        {"512: 77", std::nullopt},
    };
    for (const auto& [internalID, expected] : cases) {
        WindowEntity entity;
        entity.internalID = internalID;
        EXPECT_EQ(entity.windowID(), expected) << internalID;
    }
}

// Frame [0, 25, 1440, 875] gives posX 0, posY 25, width 1440 and height 875. The id is copied from
// the snapshot because it cannot be predicted. Palette's floating subrole makes it floating, and
// its x of 10.9 is stored as 10.
TEST_F(WindowEntityTest, SnapshotHoldsTheWindowsStateAndFrame) {
    WindowEntity expected;
    expected.title = "Inbox";
    expected.app = {"com.example.mail", "Mail"};
    expected.windowType = WindowTypeSelection::standard;
    expected.isMainWindow = true;
    expected.isFocused = true;
    expected.isMaximized = true;
    expected.width = 1440;
    expected.height = 875;
    expected.posX = 0;
    expected.posY = 25;
    expected.internalID = "512:77";
    WindowEntity inbox = snapshot(77);
    expected.id = inbox.id;
    EXPECT_EQ(inbox, expected);
    EXPECT_EQ(inbox.app.name, "Mail");

    const WindowEntity palette = snapshot(78);
    EXPECT_EQ(palette.windowType, WindowTypeSelection::floating);
    EXPECT_TRUE(palette.isMinimized);
    EXPECT_TRUE(palette.isModal);
    EXPECT_TRUE(palette.isFullScreen);
    EXPECT_FALSE(palette.isMainWindow);
    EXPECT_FALSE(palette.isFocused);
    EXPECT_FALSE(palette.isMaximized);
    EXPECT_EQ(palette.posX, 10);  // whole points, truncated
    EXPECT_EQ(palette.width, 300);
    EXPECT_NE(palette.id, inbox.id);
}

// Window 79 has title and position faults, so its title is empty and its frame reads all zeros,
// width and height included. Its unreadable number gives internalID "512:00000", which windowID
// rejects. The snapshot therefore never resolves, and its display title is "Mail: ".
TEST_F(WindowEntityTest, UnreadableAttributesGiveEmptyTextZerosAndNoWindowNumber) {
    const WindowEntity untitled = snapshot(79);
    EXPECT_EQ(untitled.title, "");
    EXPECT_EQ(untitled.internalID, "512:00000");
    EXPECT_EQ(untitled.windowID(), std::nullopt);
    EXPECT_EQ(untitled.width, 0);
    EXPECT_EQ(untitled.height, 0);
    EXPECT_EQ(untitled.posX, 0);
    EXPECT_EQ(untitled.posY, 0);
    // Such a snapshot never resolves, and shows the application's name alone.
    EXPECT_EQ(untitled.axeWindow(), nullptr);
    EXPECT_EQ(Platform::entityDefinition<WindowEntity>().displayRepresentation(untitled).title,
              "Mail: ");
}

// Without an application name there is no snapshot at all, even for a readable window.
TEST_F(WindowEntityTest, AnApplicationWithoutNameGivesNoSnapshot) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true,
        "pid": 512, "windows": [{"number": 77}]}]})");
    auto app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
    EXPECT_EQ(WindowEntity::fromWindow(*AxeWindow::make(app, element("window:77"))), std::nullopt);
}

// Resolving goes back through the application and window number, so the changed title does not
// matter. Once the window closes, axeWindow returns nullptr. An application that is installed but
// not running also resolves to nothing.
TEST_F(WindowEntityTest, ResolvesToTheLiveWindowUntilItCloses) {
    WindowEntity inbox = snapshot(77);
    inbox.title = "Renamed since";  // the snapshot's other values play no part
    const auto live = inbox.axeWindow();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->windowNumber(), 77u);
    pressClose();
    EXPECT_EQ(inbox.axeWindow(), nullptr);

    WindowEntity ofQuitApp = snapshot(78);
    ofQuitApp.app = {"com.example.notes", "Notes"};  // installed, not running
    EXPECT_EQ(ofQuitApp.axeWindow(), nullptr);
}

// Order and duplicates are kept: both copies of 78 come back. Window 77 is dropped because it
// closed, and 79 because it has no window number.
TEST_F(WindowEntityTest, AxeWindowsFromEntitiesKeepsTheLiveOnesInOrder) {
    const std::vector<WindowEntity> entities{snapshot(78), snapshot(77), snapshot(79),
                                             snapshot(78)};
    pressClose();
    const auto windows = axeWindowsFromEntities(entities, {});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->windowNumber(), 78u);
    EXPECT_EQ(windows[1]->windowNumber(), 78u);
}

// The second instance's window 88 is recorded under the first instance's pid, 512. It is then
// resolved against that first instance, which has no window 88.
TEST_F(WindowEntityTest, TwoInstancesOfOneApplicationUseTheFirst) {
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "windows": [{"number": 77, "title": "First"}]},
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 513,
         "windows": [{"number": 88, "title": "Second"}]}]})");
    auto second = AxeApp::make(Platform::workspace()->runningApplications()[1]);
    const auto entity = WindowEntity::fromWindow(*AxeWindow::make(second, element("window:88")));
    ASSERT_TRUE(entity.has_value());
    EXPECT_EQ(entity->internalID, "512:88");
    EXPECT_EQ(entity->axeWindow(), nullptr);  // the first instance has no window 88
}

// Window ID, parent id, title, type, state and live window each get a fixed-width label. After
// Inbox closes, the state line keeps only "main window" and the live line reads "none". Window
// 79's missing number shows as 0.
TEST_F(WindowEntityTest, DescriptionTextListsSnapshotAndLiveState) {
    const WindowEntity inbox = snapshot(77);
    EXPECT_EQ(inbox.descriptionText(), "ID.........: " + inbox.id.toString() +
                                           "\n"
                                           "Window ID..: 77\n"
                                           "Parent.....: com.example.mail\n"
                                           "Title......: Inbox\n"
                                           "Type.......: standard\n"
                                           "State......: main window, focused window, maximized\n"
                                           "Live window: AxeWindow(window 77 of pid 512)");
    const WindowEntity palette = snapshot(78);
    EXPECT_TRUE(palette.descriptionText().contains("State......: minimized, fullScreen, modal\n"));
    EXPECT_TRUE(palette.descriptionText().contains("Type.......: floating\n"));

    pressClose();
    EXPECT_TRUE(inbox.descriptionText().endsWith("State......: main window\nLive window: none"));
    EXPECT_TRUE(snapshot(79).descriptionText().contains("Window ID..: 0\n"));
}

// The type is transient, and its properties keep this order and titles. The JSON form names the
// type and stores windowType as its raw value and app as an object with an id. Reading that JSON
// back gives a snapshot equal to the original, and it resolves to a live window again.
TEST_F(WindowEntityTest, EntityTypeTitlesAndJson) {
    const auto& type = Platform::entityDefinition<WindowEntity>();
    EXPECT_EQ(type.typeDisplay(), "Window (Trevalk, static snapshot)");
    EXPECT_TRUE(type.isTransient());
    QStringList rows;
    for (const auto& property : type.properties()) rows << property.name + "=" + property.title;
    EXPECT_EQ(rows, (QStringList{"title=Title", "app=App", "windowType=Window Type",
                                 "isMainWindow=Is Main Window?", "isFocused=Is Focused Window?",
                                 "isModal=Is Modal Window?", "isMinimized=Is Minimized?",
                                 "isMaximized=Is Maximized?", "isFullScreen=Is FullScreen?",
                                 "width=Width", "height=Height", "posX=Position X",
                                 "posY=Position Y", "internalID=ID (internal)"}));

    const WindowEntity inbox = snapshot(77);
    const auto value = Platform::IntentValueTraits<WindowEntity>::toValue(inbox);
    EXPECT_EQ(Platform::displayText(value), "Mail: Inbox");
    const QJsonObject json = Platform::valueToJson(value).toObject();
    EXPECT_EQ(json["type"].toString(), "WindowEntity");
    EXPECT_EQ(json["properties"].toObject()["internalID"].toString(), "512:77");
    EXPECT_EQ(json["properties"].toObject()["windowType"].toString(), "standard");
    EXPECT_EQ(json["properties"].toObject()["app"].toObject()["id"].toString(), "com.example.mail");
    // The JSON form comes back as the same snapshot, which resolves again.
    const auto back =
        Platform::valueFromJson(json, Platform::IntentValueTraits<WindowEntity>::valueType());
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    const auto entity = Platform::IntentValueTraits<WindowEntity>::fromValue(*back);
    EXPECT_EQ(entity, inbox);
    EXPECT_NE(entity->axeWindow(), nullptr);
}
