/*
 * Checks the simulated desktop's format against its written descriptions. The first json code
 * block in the format's documentation must load. A fixture file that exercises the rarer features
 * of the format must behave as its data describes once it is loaded, has its bundle folders made
 * and is installed. That file's settings make some reads fail with set error codes, give a value
 * of the wrong type, and make a window's number unavailable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Simulated/Desktop.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;
using Platform::Simulated::Desktop;

TEST(ContractTest, TheDocumentedExampleLoads) {
    QFile doc(TREVALK_SOURCE_DIR "/docs/simulated-desktop.md");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    // The lazy .*? stops at the first closing fence, so only the first json block is captured.
    const auto match =
        QRegularExpression("```json\n(.*?)```", QRegularExpression::DotMatchesEverythingOption)
            .match(text);
    ASSERT_TRUE(match.hasMatch());
    QTemporaryDir folder;
    const auto desktop =
        Desktop::fromJson(match.captured(1).toUtf8(), "documented example", folder.path());
    EXPECT_TRUE(desktop) << desktop.error().toStdString();
}

class ContractFixtureTest : public TestSupport::SimulatedDesktopFixture {};

TEST_F(ContractFixtureTest, TheFormatsExampleFileBehavesAsDescribed) {
    QTemporaryDir copy;
    const QString path = copy.path() + "/contract.json";
    // Copied into a temporary folder because making bundle folders writes the applications root
    // beside the desktop file, as the Info.plist check below shows.
    ASSERT_TRUE(QFile::copy(TREVALK_FIXTURES_DIR "/desktops/contract.json", path));
    const auto desktop = Desktop::load(path);
    ASSERT_TRUE(desktop) << desktop.error().toStdString();
    ASSERT_TRUE((*desktop)->makeBundleFolders());
    Desktop::install(*desktop);
    EXPECT_TRUE(QFile::exists(copy.path() + "/apps/Applications/Mail.app/Contents/Info.plist"));

    const AXElement app = axApplicationElement(512);
    AXValue value;
    // These results come from the contract file's settings, not from missing data: reading the
    // windows fails, reading the title fails, and the minimized attribute returns text where a
    // Boolean would be expected.
    EXPECT_EQ(axCopyAttributeValue(app, "AXWindows", value), AXError::apiDisabled);
    const AXElement inbox = (*desktop)->element("window:77");
    EXPECT_EQ(axCopyAttributeValue(inbox, "AXTitle", value), AXError::cannotComplete);
    EXPECT_EQ(axCopyAttributeValue(inbox, "AXMinimized", value), AXError::success);
    EXPECT_EQ(value, AXValue(QString("not a Boolean")));
    std::uint32_t number = 0;
    EXPECT_NE(axGetWindow(inbox, number), AXError::success);
    EXPECT_EQ(axCopyAttributeValue((*desktop)->element("window:77/text:0"), "AXFocused", value),
              AXError::success);
    EXPECT_EQ(value, AXValue(true));
}

}  // namespace
