#include <QDir>

#include "HostFixture.h"

using HostTest::HostFixture;

namespace {

class LeftNewFiles : public HostFixture {};

// A save of the desktop killed between its write and its rename leaves its new file beside the
// desktop; the next command that saves the desktop removes it.
TEST_F(LeftNewFiles, TheNextSaveOfTheDesktopRemovesThem) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    const QString left = writeFile("desktop.json.new-0badf00d", "{\"screens\": [");
    const auto outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(desktopPath()));
}

}  // namespace
