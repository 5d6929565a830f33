#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "../LocalHttpServer.h"
#include "Platform/Update/UI/UpdateDialogDriver.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

using Platform::AppcastItem;

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setUrlOpener(opener); }
    void TearDown() override { Platform::setUrlOpener(nullptr); }

    static AppcastItem release(const QString& page, const QString& notes = {}) {
        AppcastItem item;
        item.version = "46";
        item.shortVersionString = "1.3";
        item.infoUrl = QUrl(page);
        item.itemDescription = notes;
        return item;
    }
    QString text(const char* name) const {
        if (auto* label = driver.dialog()->findChild<QLabel*>(name)) return label->text();
        return {};
    }
    QTextBrowser* notes() const {
        return driver.dialog()->findChild<QTextBrowser*>("releaseNotes");
    }
    // Waits until the release notes change from their loading text.
    void awaitNotes() const {
        QEventLoop loop;
        QObject::connect(notes(), &QTextBrowser::textChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);  // a hung load fails, not hangs
        loop.exec();
    }
    QPushButton* button(const char* name) const {
        return driver.dialog()->findChild<QPushButton*>(name);
    }

    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
    Platform::UpdateDialogDriver driver{"Trevalk", "1.2 (45)"};
};

TEST_F(UpdateDialogTest, ShowsTheNewReleaseAndOpensItsDownloadPage) {
    driver.showUpdateFound(release("https://downloads.example.test/trevalk/1.3",
                                   "<h2>New</h2><ul><li>Faster menus</li></ul>"),
                           true);
    ASSERT_NE(driver.dialog(), nullptr);
    EXPECT_TRUE(driver.dialog()->isVisible());
    EXPECT_EQ(text("heading"), "Trevalk 1.3 is available");
    EXPECT_EQ(text("detail"), "You have version 1.2 (45).");
    EXPECT_TRUE(notes()->toPlainText().contains("Faster menus"));
    EXPECT_FALSE(notes()->toPlainText().contains("<li>"));  // rendered, not shown as markup

    ASSERT_TRUE(button("download")->isVisible());
    QTest::mouseClick(button("download"), Qt::LeftButton);
    EXPECT_EQ(opener->openedUrls(),
              std::vector<QUrl>{QUrl("https://downloads.example.test/trevalk/1.3")});
    EXPECT_FALSE(driver.dialog()->isVisible());
}

TEST_F(UpdateDialogTest, OffersNoButtonForPagesThatAreNoWebPages) {
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)",
                             "http://downloads.example.test/x", "trevalk-helper:run"}) {
        driver.showUpdateFound(release(page, "Plain notes"), false);
        EXPECT_FALSE(button("download")->isVisible()) << page;
        EXPECT_EQ(notes()->toPlainText(), "Plain notes");
    }
    EXPECT_TRUE(opener->openedUrls().empty());
}

TEST_F(UpdateDialogTest, LoadsReleaseNotesFromTheirLinkWhenTheFeedHasNone) {
    LocalHttpServer server;
    server.respond("/notes/1.3.html", {200, "<p>Menus are <b>faster</b></p>"});
    AppcastItem item = release("https://downloads.example.test/trevalk/1.3");
    item.releaseNotesUrl = server.url("/notes/1.3.html");
    driver.showUpdateFound(item, true);
    EXPECT_EQ(notes()->toPlainText(), "Loading release notes…");
    awaitNotes();
    EXPECT_EQ(notes()->toPlainText(), "Menus are faster");

    item.releaseNotesUrl = server.url("/notes/missing.html");
    driver.showUpdateFound(item, true);
    awaitNotes();
    EXPECT_EQ(notes()->toPlainText(), "The release notes could not be loaded.");
}

TEST_F(UpdateDialogTest, SaysWhenTheApplicationIsUpToDateOrTheCheckFailed) {
    driver.showUpdateFound(release("https://downloads.example.test/trevalk/1.3", "Notes"), true);
    Platform::UpdateDialog* first = driver.dialog();

    driver.showUpdateNotFound();
    EXPECT_EQ(driver.dialog(), first);  // one dialog, reused
    EXPECT_TRUE(driver.dialog()->isVisible());
    EXPECT_EQ(text("heading"), "Trevalk is up to date");
    EXPECT_EQ(text("detail"), "Version 1.2 (45) is the newest version available.");
    EXPECT_FALSE(button("download")->isVisible());
    EXPECT_FALSE(notes()->isVisible());

    driver.showUpdaterError("Could not check for updates. Please try again later.");
    EXPECT_EQ(text("heading"), "Update check failed");
    EXPECT_EQ(text("detail"), "Could not check for updates. Please try again later.");
    QTest::mouseClick(button("close"), Qt::LeftButton);
    EXPECT_FALSE(driver.dialog()->isVisible());
    EXPECT_TRUE(opener->openedUrls().empty());
}

}  // namespace
