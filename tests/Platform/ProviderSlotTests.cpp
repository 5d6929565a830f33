#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/ProviderSlot.h"

namespace {

using Platform::ProviderSlot;

struct Named {
    explicit Named(int number) : number(number) {}
    int number;
};

std::shared_ptr<Named> fallbackNamed() {
    static const auto fallback = std::make_shared<Named>(0);
    return fallback;
}

TEST(ProviderSlot, HandsOutTheInstalledProviderOrElseTheFallback) {
    ProviderSlot<Named> slot(fallbackNamed);
    EXPECT_EQ(slot.get(), fallbackNamed());

    const auto installed = std::make_shared<Named>(1);
    slot.set(installed);
    EXPECT_EQ(slot.get(), installed);

    slot.set(nullptr);
    EXPECT_EQ(slot.get(), fallbackNamed());
}

// The platform interfaces whose backend the program chooses have no fallback: a program that
// reads one before installing it stops at once with what was missing.
TEST(ProviderSlot, WithoutAFallbackHandsOutWhatIsInstalledAndStopsWhenNothingIs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ProviderSlot<Named> slot("named provider");
    EXPECT_DEATH(slot.get(), "No named provider is installed: the program installs one at start");

    const auto installed = std::make_shared<Named>(1);
    slot.set(installed);
    EXPECT_EQ(slot.get(), installed);
}

// Readers on other threads always get a whole provider, while one thread keeps replacing it
// and dropping the only other reference to the one before.
TEST(ProviderSlot, ReadersNeverSeeAProviderThatIsGoneOrMissing) {
    ProviderSlot<Named> slot(fallbackNamed);
    std::atomic<bool> done = false;
    std::atomic<int> wrong = 0;
    std::vector<std::jthread> readers;
    for (int reader = 0; reader < 4; ++reader)
        readers.emplace_back([&] {
            while (!done) {
                const auto provider = slot.get();
                if (!provider || provider->number < 0 || provider->number > 2000) ++wrong;
            }
        });
    for (int round = 1; round <= 2000; ++round)
        slot.set(round % 3 == 0 ? nullptr : std::make_shared<Named>(round));
    done = true;
    readers.clear();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
