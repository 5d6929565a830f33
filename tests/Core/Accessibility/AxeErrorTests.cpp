/*
 * Checks that each AxeError case maps to one fixed message and back, compares and hashes by its
 * case alone, and can be caught as a Platform::UserFacingError. The allCases table drives the
 * round-trip, equality and hashing tests, so a case left out of it goes untested there.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <unordered_set>

#include "Core/Accessibility/AxeError.h"

namespace {

struct ErrorCase {
    AxeError::Case value;
    const char* message;
};

// Ten pairs, and each message must match exactly, so a changed apostrophe or word in AxeError
// fails the round trip.
const std::vector<ErrorCase> allCases = {
    {AxeError::appCouldNotBeActivated, "The app couldn't be activated or launched"},
    {AxeError::appHasNoMenuBar, "The app doesn't have a menu bar"},
    {AxeError::windowNotFound, "The requested window couldn't be found"},
    {AxeError::windowsNotFound, "The app doesn't have any open windows"},
    {AxeError::menuItemNotFound, "The requested menu item couldn't be found"},
    {AxeError::menuItemInactive, "The requested menu item is not active or enabled"},
    {AxeError::buttonNotFound, "The requested button couldn't be found"},
    {AxeError::buttonInactive, "The requested button is not active or enabled"},
    {AxeError::elementNotFound, "The requested UI element couldn't be found"},
    {AxeError::cantFullscreenFloatingWindows, "Floating windows don't support fullscreen"},
};

TEST(AxeError, EveryCaseCarriesItsMessageBothWays) {
    for (const auto& c : allCases) {
        const AxeError error(c.value);
        EXPECT_EQ(error.rawValue(), QString::fromUtf8(c.message));
        EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(c.message));
        EXPECT_STREQ(error.what(), c.message);
        // fromRawValue must invert rawValue, so the message text alone recovers the case.
        const auto back = AxeError::fromRawValue(QString::fromUtf8(c.message));
        ASSERT_TRUE(back.has_value()) << c.message;
        EXPECT_EQ(back->value(), c.value);
    }
}

// A leading or trailing blank, changed letter case, the case's own name and the empty string all
// give nullopt, so only the exact message text is accepted.
TEST(AxeError, OnlyTheExactMessageGivesACase) {
    for (const QString text :
         {"The app doesn't have a menu bar ", " The app doesn't have a menu bar",
          "the app doesn't have a menu bar", "appHasNoMenuBar", ""}) {
        EXPECT_FALSE(AxeError::fromRawValue(text).has_value()) << text.toStdString();
    }
}

TEST(AxeError, EqualExactlyWhenTheCasesAreEqual) {
    for (const auto& a : allCases)
        for (const auto& b : allCases)
            EXPECT_EQ(AxeError(a.value) == AxeError(b.value), a.value == b.value);
    // Comparing with a bare case also compiles and holds, through the implicit conversion from
    // Case to AxeError.
    EXPECT_TRUE(AxeError(AxeError::buttonInactive) == AxeError::buttonInactive);

    // Every case goes in twice, and both sets must end with one entry per case, so std::hash and
    // qHash must agree with == on AxeError.
    std::unordered_set<AxeError> standard;
    QSet<AxeError> qt;
    for (const auto& c : allCases) {
        standard.insert(c.value);
        standard.insert(c.value);
        qt.insert(c.value);
    }
    EXPECT_EQ(standard.size(), allCases.size());
    EXPECT_EQ(qt.size(), qsizetype(allCases.size()));
}

// The handler returns after its check, so FAIL runs only if the try block finishes without
// throwing; the description seen through the base class must still be the window message.
TEST(AxeError, IsThrownAsAUserFacingError) {
    try {
        throw AxeError(AxeError::windowNotFound);
    } catch (const Platform::UserFacingError& error) {
        EXPECT_EQ(error.localizedDescription(), "The requested window couldn't be found");
        return;
    }
    FAIL() << "not caught as a user-facing error";
}

}  // namespace
