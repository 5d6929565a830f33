/*
 * Checks the identity texts read from the main bundle, and that makeLogger takes its category from
 * the bare type name, dropping namespace and template arguments, with the bundle identifier as its
 * subsystem.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "Core/Services/MakeLogger.h"
#include "Core/Services/WexoApp.h"

namespace Sample {
// Empty types, used only as makeLogger's template arguments.
struct AxeWindow {};
template <class T>
struct Box {};
}  // namespace Sample
struct InteractionTarget {};

TEST(WexoApp, IdentityTextsComeFromTheMainBundle) {
    EXPECT_EQ(Wexo::App::bundleIdentifier(), "com.wexo.trevalk");
    EXPECT_EQ(Wexo::App::name(), "Trevalk");
    EXPECT_FALSE(Wexo::App::shortVersion().isEmpty());
    EXPECT_FALSE(Wexo::App::build().isEmpty());
    EXPECT_EQ(Wexo::App::version(), Wexo::App::shortVersion() + " (" + Wexo::App::build() + ")");
    // identity joins the bundle identifier, the version and this process's ID with " / ".
    EXPECT_EQ(Wexo::App::identity(), "com.wexo.trevalk / " + Wexo::App::version() +
                                         " / PID: " + QString::number(::getpid()));
}

TEST(MakeLogger, CategoryIsTheBareTypeName) {
    EXPECT_EQ(makeLogger<Sample::AxeWindow>().category(), "AxeWindow");
    EXPECT_EQ(makeLogger<InteractionTarget>().category(), "InteractionTarget");
    EXPECT_EQ(makeLogger<Sample::Box<int>>().category(), "Box");
    EXPECT_EQ(makeLogger<InteractionTarget>().subsystem(), "com.wexo.trevalk");
}
