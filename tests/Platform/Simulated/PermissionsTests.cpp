/*
 * Each table row loads a fresh simulated desktop with the given automation setting. It then asks
 * twice for automation of the same target and checks both answers and the value the desktop's JSON
 * stores afterwards. The ask rows must give the same answer twice and store it as granted or
 * denied.
 */
#include <gtest/gtest.h>

#include "Platform/Workspace/Permissions.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

struct PermissionRow {
    const char* setting;
    bool first;
    bool second;
    const char* stored;
};

class AutomationPermissionTest : public ::testing::TestWithParam<PermissionRow> {
protected:
    TestSupport::SimulatedDesktopScope scope;
};

TEST_P(AutomationPermissionTest, AnswersAndRemembers) {
    const PermissionRow& row = GetParam();
    scope.loadDesktop(QString(R"({"permissions": {"automation": "%1"}})").arg(row.setting));
    const auto permissions = Platform::automationPermissions();
    EXPECT_EQ(permissions->requestAutomation("com.apple.systemevents"), row.first);
    EXPECT_EQ(permissions->requestAutomation("com.apple.systemevents"), row.second);
    EXPECT_EQ(scope.desktop().toJson()["permissions"].toObject()["automation"], row.stored);
}

const PermissionRow permissionRows[] = {
    {"granted", true, true, "granted"},
    {"denied", false, false, "denied"},
    {"ask-allow", true, true, "granted"},
    {"ask-deny", false, false, "denied"},
};

// gtest parameter names may hold only letters, digits and underscores, so the dash is removed: the
// ask-allow row runs as askallow.
INSTANTIATE_TEST_SUITE_P(Rows, AutomationPermissionTest, ::testing::ValuesIn(permissionRows),
                         [](const auto& info) {
                             return QString(info.param.setting).remove('-').toStdString();
                         });

}  // namespace
