/*
 * These tests cover AppState and the Defaults behind it. Creating an AppState compares the stored
 * What's New tag with the current one, chooses the sheet, and writes the tag only on a first
 * start. The setters announce each real change once. shared returns a single instance. Defaults
 * keys read a suite file written elsewhere, and the build constant names itself.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "App/AppState.h"
#include "App/CurrentBuild.h"
#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"

namespace {

using Platform::Defaults;

class AppStateTest : public ::testing::Test {
protected:
    // Clears the tag before each test; the first case shows that an empty tag counts as a first
    // start.
    void SetUp() override { Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, {}); }
    static QString storedTag() {
        return Defaults::standard().get(Wexo::Keys::seenWhatsNewWithChecksum);
    }
};

struct WhatsNewCase {
    const char* name;
    QString stored;
    RootViewSheet sheet;
    QString storedAfter;
};

// Example: a stored value of "" opens no sheet and stores c3ded835; 0b1d2e3f opens whatsNew and
// stays as it is; an all-blank value is treated as empty, but " c3ded835 " is not trimmed, so it
// differs from the current tag.
TEST_F(AppStateTest, WhatsNewCheckAtCreation) {
    const std::vector<WhatsNewCase> cases{
        {"empty: first start counts the notes as read", "", RootViewSheet::none, "c3ded835"},
        {"blank counts as empty", "  \n\t ", RootViewSheet::none, "c3ded835"},
        {"equal: nothing to show", "c3ded835", RootViewSheet::none, "c3ded835"},
        {"older notes open the sheet", "0b1d2e3f", RootViewSheet::whatsNew, "0b1d2e3f"},
        {"the current tag with blanks is another text", " c3ded835 ", RootViewSheet::whatsNew,
         " c3ded835 "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, row.stored);
        AppState state;
        EXPECT_EQ(state.selectedSheet(), row.sheet);
        EXPECT_EQ(state.selectedView(), RootViewTab::home);
        EXPECT_FALSE(state.isAppUpdateAvailable());
        EXPECT_EQ(storedTag(), row.storedAfter);
    }
}

// Opening the sheet does not store the current tag, so each new AppState shows it again until
// currentWhatsNewTag is stored.
TEST_F(AppStateTest, OlderNotesOpenTheSheetAtEveryStartUntilMarkedAsRead) {
    Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, QString("0b1d2e3f"));
    EXPECT_EQ(AppState().selectedSheet(), RootViewSheet::whatsNew);
    EXPECT_EQ(AppState().selectedSheet(), RootViewSheet::whatsNew);
    Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, currentWhatsNewTag);
    EXPECT_EQ(AppState().selectedSheet(), RootViewSheet::none);
}

// Setting an equal value emits nothing: two identical sheet values give one signal, while two
// different views give two.
TEST_F(AppStateTest, FieldsAnnounceEachChangeOnce) {
    AppState state;
    QSignalSpy sheets(&state, &AppState::selectedSheetChanged);
    QSignalSpy views(&state, &AppState::selectedViewChanged);
    QSignalSpy updates(&state, &AppState::isAppUpdateAvailableChanged);
    state.setSelectedSheet(RootViewSheet::whatsNew);
    state.setSelectedSheet(RootViewSheet::whatsNew);
    state.setSelectedView(RootViewTab::about);
    state.setSelectedView(RootViewTab::docsLinks);
    state.setAppUpdateAvailable(true);
    state.setAppUpdateAvailable(true);
    EXPECT_EQ(sheets.count(), 1);
    EXPECT_EQ(views.count(), 2);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(state.selectedView(), RootViewTab::docsLinks);
}

TEST_F(AppStateTest, TheSharedStateIsOneInstance) {
    EXPECT_EQ(&AppState::shared(), &AppState::shared());
}

TEST(DefaultsKeys, ReadTheirStoredValuesAndDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // The file does not exist yet, so each key returns its default: false or an empty string.
    Defaults fresh(path);
    EXPECT_FALSE(fresh.get(Wexo::Keys::isAssistiveAccessGranted));
    EXPECT_EQ(fresh.get(Wexo::Keys::lastLaunchedVersion), "");
    EXPECT_EQ(fresh.get(Wexo::Keys::seenWhatsNewWithChecksum), "");

    // A suite written by another copy of the application, under the keys' own strings.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"json({"3d44bdf0": true, "fbaecd60": "0.9 (45)", "91a11194": "c3ded835"})json");
    file.close();
    // A new Defaults on the same path reads what was written, so the file is read when the object
    // is built.
    Defaults written(path);
    EXPECT_TRUE(written.get(Wexo::Keys::isAssistiveAccessGranted));
    EXPECT_EQ(written.get(Wexo::Keys::lastLaunchedVersion), "0.9 (45)");
    EXPECT_EQ(written.get(Wexo::Keys::seenWhatsNewWithChecksum), "c3ded835");
}

TEST(CurrentBuild, IsABetaNamedAsWritten) {
    EXPECT_EQ(Wexo::App::currentBuild, Wexo::App::CurrentBuild::Beta);
    EXPECT_EQ(Wexo::App::printedName(Wexo::App::currentBuild), "Beta");
    EXPECT_EQ(Wexo::App::printedName(Wexo::App::CurrentBuild::Development), "Development");
}

}  // namespace
