/*
 * Tests the What's New sheet, which shows the packaged release notes as Markdown and stores a tag
 * in the defaults once they are read, and the presenter, which shows or removes the sheet over a
 * window to follow the state's selected sheet. SetUp stores an older tag so that a fresh AppState
 * finds the sheet due. The tests cover loading the notes and the fallback text for a missing file,
 * the layout of short and deeply nested notes, marking as read versus dismissing, and a table of
 * call orders made within one event-loop turn. Each of those orders must leave exactly one sheet
 * on screen when the state asks for it and none otherwise.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "Platform/Markdown/MarkdownNodes.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Views/RefLink.h"
#include "Views/WhatsNewSheetView.h"
#include "support/gui/NestedMarkdown.h"

namespace {

using Platform::Defaults;

// Reads the tag that Mark as read stores; until the sheet stores one it holds the value SetUp
// wrote.
QString storedTag() {
    return Defaults::standard().get(Wexo::Keys::seenWhatsNewWithChecksum);
}

// Joins the plain text of every Markdown text block in the notes view with newlines, so a test can
// look for a phrase without depending on how the text is split into blocks.
QString shownText(const WhatsNewSheetView& sheet) {
    QStringList texts;
    for (auto* block : sheet.notesView()->findChildren<Platform::MarkdownTextBlock*>())
        texts << block->plainText();
    return texts.join('\n');
}

class WhatsNewSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Older notes than this build's: the sheet is due.
        Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, QString("0b1d2e3f"));
    }
};

TEST(LoadReleaseNotes, ReadsThePackagedNotesOrSaysTheFileIsMissing) {
    const QString packaged = loadReleaseNotes();
    // The packaged notes must begin with a level-2 heading and be longer than 200 characters; on
    // failure the first 40 characters are printed.
    EXPECT_TRUE(packaged.startsWith("## ")) << packaged.left(40).toStdString();
    EXPECT_GT(packaged.size(), 200);

    QTemporaryDir empty;
    // A bundle pointed at an empty folder and a bundle built with no path both give the fallback
    // text, not an empty string.
    EXPECT_EQ(loadReleaseNotes(Platform::Bundle({}, empty.path())), "File missing");
    EXPECT_EQ(loadReleaseNotes(Platform::Bundle({})), "File missing");
}

TEST_F(WhatsNewSheetTest, MissingNotesShowFileMissingAndTheSheetStillWorks) {
    AppState state;
    WhatsNewSheetView sheet(state, nullptr, loadReleaseNotes(Platform::Bundle({})));
    EXPECT_EQ(shownText(sheet), "File missing");
    sheet.markAsReadButton()->click();
    // The stored tag is the same one the packaged notes give in the test below, so it does not
    // depend on the text shown.
    EXPECT_EQ(storedTag(), "c3ded835");
}

TEST_F(WhatsNewSheetTest, ShowsTheNotesTitleAndLink) {
    AppState state;
    WhatsNewSheetView sheet(state);
    EXPECT_EQ(sheet.size(), QSize(430, 430));
    EXPECT_TRUE(shownText(sheet).contains("Thank you for testing"));
    EXPECT_EQ(sheet.notesView()->theme().heading(2).text.fontSize, Platform::RelativeSize::em(1.7));
    EXPECT_EQ(sheet.releaseNotesLink()->title(), "Detailed release notes");
    EXPECT_EQ(sheet.markAsReadButton()->text(), "Mark as read");

    // Short notes still fill the area down to the bottom row.
    WhatsNewSheetView shortNotes(state, nullptr, "Just one line.");
    // Showing the sheet and running the event loop lets the layout give the scroll viewport its
    // real height before the two heights are compared.
    shortNotes.show();
    QApplication::processEvents();
    EXPECT_GE(shortNotes.notesBox()->height(), shortNotes.notesScroll()->viewport()->height());
}

// Notes nested as deep as the Markdown view allows, and one level deeper, fit the sheet, which
// does not scroll sideways: every text block keeps a readable width inside the notes area.
TEST_F(WhatsNewSheetTest, DeeplyNestedNotesStayReadableInsideTheNotesArea) {
    using enum TestSupport::Nesting;
    // Each row pairs a nesting depth with a kind of nesting; the maxNesting + 1 row goes one level
    // past what the Markdown view allows.
    const std::vector<std::pair<int, TestSupport::Nesting>> rows{
        {20, list},        {Platform::maxNesting, list}, {Platform::maxNesting + 1, list},
        {20, quoteInList}, {30, tableInQuoteInList},     {Platform::maxNesting, tableInQuoteInList},
    };
    AppState state;
    for (const auto& [depth, nesting] : rows) {
        SCOPED_TRACE(testing::Message() << depth << " deep, " << TestSupport::nestingName(nesting));
        WhatsNewSheetView sheet(state, nullptr, TestSupport::nestedMarkdown(depth, nesting));
        sheet.show();
        QApplication::processEvents();
        const QWidget& viewport = *sheet.notesScroll()->viewport();
        // The notes box may be no wider than the viewport, the notes view may not overhang it, and
        // unreadableTextBlocks must report nothing, which it does as an empty string.
        EXPECT_LE(sheet.notesBox()->width(), viewport.width());
        EXPECT_EQ(TestSupport::overhang(viewport, *sheet.notesView()), 0);
        EXPECT_EQ(TestSupport::unreadableTextBlocks(*sheet.notesView()), "");
    }
}

TEST_F(WhatsNewSheetTest, MarkAsReadStoresTheTagAndClosesTheSheet) {
    QWidget window;
    window.show();
    AppState state;
    // A fresh AppState sees a stored tag older than this build's and starts with What's New
    // selected, so the presenter shows the sheet at once, modal to the window.
    ASSERT_EQ(state.selectedSheet(), RootViewSheet::whatsNew);
    WhatsNewSheetPresenter presenter(state, &window);
    // A QPointer goes null if the sheet is deleted after closing, which is why the check below
    // accepts either a null pointer or a hidden sheet.
    QPointer<WhatsNewSheetView> sheet = presenter.sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    QTest::mouseClick(sheet->markAsReadButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(storedTag(), "c3ded835");
    EXPECT_EQ(state.selectedSheet(), RootViewSheet::none);
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    // The presenter lets go of its sheet once the state's selection is cleared.
    EXPECT_EQ(presenter.sheet(), nullptr);
    // The next start shows no sheet.
    EXPECT_EQ(AppState().selectedSheet(), RootViewSheet::none);
}

TEST_F(WhatsNewSheetTest, DismissingLeavesTheTagAndTheSheetCanOpenAgain) {
    QWidget window;
    window.show();
    AppState state;
    WhatsNewSheetPresenter presenter(state, &window);
    ASSERT_NE(presenter.sheet(), nullptr);
    // Escape dismisses the sheet: the selection is cleared but the tag keeps its SetUp value, so a
    // new AppState still selects the sheet.
    QTest::keyClick(presenter.sheet(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(state.selectedSheet(), RootViewSheet::none);
    EXPECT_EQ(storedTag(), "0b1d2e3f");
    EXPECT_EQ(AppState().selectedSheet(), RootViewSheet::whatsNew);

    // "What's New in Beta" asks for it again, also after the notes were read.
    Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, currentWhatsNewTag);
    // With the current tag already stored, asking through the state still opens the sheet, since
    // only the selection decides.
    state.setSelectedSheet(RootViewSheet::whatsNew);
    ASSERT_NE(presenter.sheet(), nullptr);
    EXPECT_TRUE(presenter.sheet()->isVisible());
    state.setSelectedSheet(RootViewSheet::none);
    QApplication::processEvents();
    // Clearing the selection removes the presenter's sheet once the event loop has run.
    EXPECT_EQ(presenter.sheet(), nullptr);
}

// One call made on the sheet or the state, in the same turn of the event loop as the others.
enum class Call { markAsRead, dismiss, closeWindow, ask, clear };

// One row of the call-order table: a name that becomes the test name, the calls made in order, and
// the selection the state must end with.
struct CallOrder {
    const char* name;
    std::vector<Call> calls;
    RootViewSheet expected;
};

// Lets gtest show a row by its name in test output instead of dumping its bytes.
void PrintTo(const CallOrder& order, std::ostream* out) {
    *out << order.name;
}

class SheetCallOrder : public WhatsNewSheetTest, public ::testing::WithParamInterface<CallOrder> {
protected:
    // The sheets that are on screen over the window.
    static int shownSheets(const QWidget& window) {
        int shown = 0;
        // Counts only visible sheets, since a closed sheet can stay a child of the window until
        // its deferred deletion runs.
        for (auto* sheet : window.findChildren<WhatsNewSheetView*>()) shown += sheet->isVisible();
        return shown;
    }
    // Runs pending events, then deletes the objects queued with deleteLater, then runs the events
    // those deletions cause, so sheets closed during the calls are gone before they are counted.
    static void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_P(SheetCallOrder, ThePresentedSheetFollowsTheState) {
    QWidget window;
    window.show();
    AppState state;  // older notes: the sheet is due
    WhatsNewSheetPresenter presenter(state, &window);
    ASSERT_EQ(shownSheets(window), 1);

    // The calls run back to back with no event processing between them, so each one meets the
    // sheet and state left by the ones before it in the same turn.
    for (const Call call : GetParam().calls) {
        switch (call) {
            case Call::markAsRead:
                ASSERT_NE(presenter.sheet(), nullptr);
                presenter.sheet()->markAsRead();
                break;
            case Call::dismiss:
                ASSERT_NE(presenter.sheet(), nullptr);
                presenter.sheet()->reject();
                break;
            case Call::closeWindow:
                ASSERT_NE(presenter.sheet(), nullptr);
                presenter.sheet()->close();
                break;
            case Call::ask:
                state.setSelectedSheet(RootViewSheet::whatsNew);
                break;
            case Call::clear:
                state.setSelectedSheet(RootViewSheet::none);
                break;
        }
    }
    // After settling, exactly one sheet must be visible if the state still selects What's New,
    // none otherwise, and the presenter must hold a sheet in just that case.
    settle();
    EXPECT_EQ(state.selectedSheet(), GetParam().expected);
    const bool wanted = state.selectedSheet() == RootViewSheet::whatsNew;
    EXPECT_EQ(shownSheets(window), wanted ? 1 : 0);
    EXPECT_EQ(presenter.sheet() != nullptr, wanted);

    // Afterwards "What's New in Beta" presents it, and dismissing it leaves none.
    state.setSelectedSheet(RootViewSheet::whatsNew);
    settle();
    EXPECT_EQ(shownSheets(window), 1);
    ASSERT_NE(presenter.sheet(), nullptr);
    presenter.sheet()->reject();
    settle();
    EXPECT_EQ(state.selectedSheet(), RootViewSheet::none);
    EXPECT_EQ(shownSheets(window), 0);
}

// In MarkAsReadAskMarkAsRead, for example, the first mark clears the selection, the ask selects it
// again and must at once give the presenter a new sheet, and the second mark acts on that sheet,
// ending with none.
INSTANTIATE_TEST_SUITE_P(
    Orders, SheetCallOrder,
    ::testing::Values(
        CallOrder{"MarkAsReadThenAsk", {Call::markAsRead, Call::ask}, RootViewSheet::whatsNew},
        CallOrder{"DismissThenAsk", {Call::dismiss, Call::ask}, RootViewSheet::whatsNew},
        CallOrder{"CloseThenAsk", {Call::closeWindow, Call::ask}, RootViewSheet::whatsNew},
        CallOrder{"ClearThenAsk", {Call::clear, Call::ask}, RootViewSheet::whatsNew},
        CallOrder{"ClearAskClear", {Call::clear, Call::ask, Call::clear}, RootViewSheet::none},
        CallOrder{"MarkAsReadAskMarkAsRead",
                  {Call::markAsRead, Call::ask, Call::markAsRead},
                  RootViewSheet::none},
        CallOrder{"AskWhileShown", {Call::ask}, RootViewSheet::whatsNew},
        CallOrder{"MarkAsRead", {Call::markAsRead}, RootViewSheet::none},
        CallOrder{"MarkAsReadThenClear", {Call::markAsRead, Call::clear}, RootViewSheet::none},
        CallOrder{"AskThenMarkAsRead", {Call::ask, Call::markAsRead}, RootViewSheet::none}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
