/*
 * Drives the update dialog through UpdateDialogDriver, or an UpdateDialog built directly, with
 * AppcastItems from release(). It checks what the dialog shows by finding its widgets by object
 * name: heading, detail, releaseNotes, download and close. Release notes and feeds come from
 * LocalHttpServer, HostileHttpServer and RedirectChains on 127.0.0.1. Links the dialog opens land
 * in a RecordingUrlOpener, and LogCapture collects the Updater log lines checked on failure. Tests
 * call the driver several times in a row and read the same widgets after each call.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "../HostileHttpServer.h"
#include "../LocalHttpServer.h"
#include "../RedirectChains.h"
#include "../TestFeed.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Update/FeedText.h"
#include "Platform/Update/UI/ReleaseNotesView.h"
#include "Platform/Update/UI/UpdateDialogDriver.h"
#include "Platform/Update/Updater.h"
#include "Platform/Update/UpdaterDelegate.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

using namespace std::chrono_literals;
using Platform::AppcastItem;
using Platform::ReleaseNotesView;

// The recording opener is installed for each test and removed after it, so no later test reports
// into it.
class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setUrlOpener(opener); }
    void TearDown() override { Platform::setUrlOpener(nullptr); }

    // Version 46, shown as 1.3; the notes, if any, are the item's own description, so no notes
    // link is needed.
    static AppcastItem release(const QString& page, const QString& notes = {}) {
        AppcastItem item;
        item.version = "46";
        item.shortVersionString = "1.3";
        item.infoUrl = QUrl(page);
        item.itemDescription = notes;
        return item;
    }
    // Gives an empty string when no label of that name exists, so a missing label fails the
    // comparison instead of crashing.
    QString text(const char* name) const {
        if (auto* label = driver.dialog()->findChild<QLabel*>(name)) return label->text();
        return {};
    }
    // A picture that would make room for itself, were it ever loaded.
    QString tallPicture() const {
        // 20 by 600 pixels: loaded into the notes, it would push their height past the 300 the
        // tests check against.
        QImage tall(20, 600, QImage::Format_RGB32);
        tall.fill(Qt::red);
        const QString path = pictures.filePath("picture.png");
        // An empty path means the save failed; callers assert on it.
        return tall.save(path) ? path : QString();
    }
    QTextBrowser* notes() const {
        return driver.dialog()->findChild<QTextBrowser*>("releaseNotes");
    }
    // Waits until the release notes change from their loading text.
    void awaitNotes() const {
        // Must be called after the load starts: it returns on the first text change, or after 10
        // s, when the expectation that follows fails.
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
    // The name and version string appear in the heading and detail texts the tests compare.
    Platform::UpdateDialogDriver driver{"Trevalk", "1.2 (45)"};
    QTemporaryDir pictures;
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
    // Clicking download opens the item's info page through the opener and hides the dialog.
    QTest::mouseClick(button("download"), Qt::LeftButton);
    EXPECT_EQ(opener->openedUrls(),
              std::vector<QUrl>{QUrl("https://downloads.example.test/trevalk/1.3")});
    EXPECT_FALSE(driver.dialog()->isVisible());
}

TEST_F(UpdateDialogTest, OffersNoButtonForPagesThatAreNoWebPages) {
    // None is an https page: a local file, a script, plain HTTP and another scheme; the notes
    // still show, but the download button does not.
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)",
                             "http://downloads.example.test/x", "trevalk-helper:run"}) {
        driver.showUpdateFound(release(page, "Plain notes"), false);
        EXPECT_FALSE(button("download")->isVisible()) << page;
        EXPECT_EQ(notes()->toPlainText(), "Plain notes");
    }
    // Checked after the loop: none of the four pages was ever opened.
    EXPECT_TRUE(opener->openedUrls().empty());
}

TEST_F(UpdateDialogTest, LoadsReleaseNotesFromTheirLinkWhenTheFeedHasNone) {
    LocalHttpServer server;
    server.respond("/notes/1.3.html", {200, "<p>Menus are <b>faster</b></p>"});
    AppcastItem item = release("https://downloads.example.test/trevalk/1.3");
    item.releaseNotesUrl = server.url("/notes/1.3.html");
    driver.showUpdateFound(item, true);
    // Until the load finishes, the notes show a loading text.
    EXPECT_EQ(notes()->toPlainText(), "Loading release notes…");
    awaitNotes();
    // Markup in the loaded notes is rendered, so only its text remains.
    EXPECT_EQ(notes()->toPlainText(), "Menus are faster");

    // A path the server does not know answers 404, which the dialog reports as a failed load.
    item.releaseNotesUrl = server.url("/notes/missing.html");
    driver.showUpdateFound(item, true);
    awaitNotes();
    EXPECT_EQ(notes()->toPlainText(), "The release notes could not be loaded.");
}

TEST_F(UpdateDialogTest, ReleaseNotesLoadNothingFromDiskOrTheNetwork) {
    const QString picture = tallPicture();
    ASSERT_FALSE(picture.isEmpty());
    LocalHttpServer server;
    // Serves an empty body, yet any request for it would still be recorded.
    server.respond("/picture.png", {200, QByteArray()});

    // The same picture as a file URL, a bare path and an HTTP URL.
    const QString sources[] = {QUrl::fromLocalFile(picture).toString(), picture,
                               server.url("/picture.png").toString()};
    for (const QString& source : sources) {
        driver.showUpdateFound(
            release("https://downloads.example.test/trevalk/1.3",
                    QStringLiteral("<p>New</p><img src=\"%1\">").arg(source.toHtmlEscaped())),
            false);
        // The document must hold no image for the source, and its height stays under 300, which
        // the 600-pixel picture would exceed.
        EXPECT_FALSE(notes()->document()->resource(QTextDocument::ImageResource, source).isValid())
            << source.toStdString();
        EXPECT_LT(notes()->document()->size().height(), 300) << source.toStdString();
    }
    // Notes the dialog loads from the same server next: once they are shown, any request the
    // notes above made has reached the server before them.
    server.respond("/notes.html", {200, "<p>Later notes</p>"});
    AppcastItem later = release("https://downloads.example.test/trevalk/1.3");
    later.releaseNotesUrl = server.url("/notes.html");
    driver.showUpdateFound(later, false);
    awaitNotes();
    EXPECT_EQ(notes()->toPlainText(), "Later notes");
    // Only the notes request arrived, so the images above asked the server for nothing.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/notes.html");
}

// Notes longer than longestNotes, or past a nesting or table bound, are shown as plain text.
TEST_F(UpdateDialogTest, NotesPastTheirBoundsAreShownAsPlainTextCut) {
    const qsizetype longest = ReleaseNotesView::longestNotes;
    const int deepest = ReleaseNotesView::deepestNesting;
    // bold(2) gives "<b><b>x</b></b>".
    const auto bold = [](int levels) {
        return QString("<b>").repeated(levels) + "x" + QString("</b>").repeated(levels);
    };
    // One row of cells, the last holding an x.
    const auto table = [](qsizetype cells) {
        // table(2) gives "<table><tr><td><td>x</table>".
        return "<table><tr>" + QString("<td>").repeated(cells) + "x</table>";
    };
    const auto tables = [](int levels) {
        // tables(2) gives "<table><tr><td><table><tr><td>x</table></table>".
        return QString("<table><tr><td>").repeated(levels) + "x" +
               QString("</table>").repeated(levels);
    };
    struct Case {
        const char* name;
        QString notes;
        QString shown;
    };
    // E.g. longest + 1 w's show as longest w's and an ellipsis. In the two-halves case the
    // character sits at positions longest - 1 and longest, so keeping longest positions would
    // split it, and only longest - 1 w's remain before the ellipsis. Samples past a bound show
    // their markup unchanged; the last sample is also too long, so its markup is cut.
    const Case cases[] = {
        {"longest", QString(longest, 'w'), QString(longest, 'w')},
        {"one character more", QString(longest + 1, 'w'), QString(longest, 'w') + "…"},
        {"a character of two halves across the cut",
         QString(longest - 1, 'w') + QString::fromUtf8("\xF0\x9F\x98\x80") + "x",
         QString(longest - 1, 'w') + "…"},
        {"a 3.9 MB word", QString(3'900'000, 'w'), QString(longest, 'w') + "…"},
        {"nested to the bound", bold(deepest), "x"},
        {"nested one deeper", bold(deepest + 1), bold(deepest + 1)},
        {"the most table cells", table(ReleaseNotesView::mostTableCells), "x"},
        {"one table cell more", table(ReleaseNotesView::mostTableCells + 1),
         table(ReleaseNotesView::mostTableCells + 1)},
        {"tables nested to the bound", tables(ReleaseNotesView::deepestTables), "x"},
        {"tables nested one deeper", tables(ReleaseNotesView::deepestTables + 1),
         tables(ReleaseNotesView::deepestTables + 1)},
        {"100,000 nested lists", QString("<ul><li>").repeated(100'000) + "x",
         (QString("<ul><li>").repeated(100'000) + "x").left(longest) + "…"},
    };
    for (const Case& row : cases) {
        driver.showUpdateFound(release("https://downloads.example.test/trevalk/1.3", row.notes),
                               false);
        // A rendered table puts each cell on a line of its own.
        EXPECT_EQ(notes()->toPlainText().simplified(), row.shown) << row.name;
    }
}

// Tags written in ways the layout still reads as tags: each of these nests past a bound.
TEST_F(UpdateDialogTest, NotesWhoseTagsHideTheirShapeAreShownAsPlainText) {
    // repeated("<div></i>", 2) gives "<div></i><div></i>x".
    const auto repeated = [](const char* part, int times) {
        return QString::fromUtf8(part).repeated(times) + "x";
    };
    const int past = ReleaseNotesView::deepestNesting + 1;
    const int tablesPast = ReleaseNotesView::deepestTables + 1;
    struct Case {
        const char* name;
        QString notes;
    };
    // Each sample comes out unchanged as plain text, which shows the dialog saw it pass a bound. A
    // leading cell outside any table adds a level of table depth, so one table fewer is enough.
    const Case cases[] = {
        {"spaces after <", repeated("< table>< tr>< td>", 20)},
        {"> in a double-quoted value", repeated("<table><tr><td title=\"></table>\">", 18)},
        {"> in a single-quoted value", repeated("<table><tr><td title='></table>'>", tablesPast)},
        {"> in a value after an escaped quote",
         repeated("<table><tr><td title='\\'></table>'>", tablesPast)},
        {"end tags of elements never opened", repeated("<div></i>", past)},
        {"a space after </", repeated("<div></ div>", past)},
        {"a quoted name", repeated("<\"table\"><tr><td>", tablesPast)},
        {"a character reference in the name", repeated("<t&#97;ble><tr><td>", tablesPast)},
        {"a cell outside any table", "<td>" + repeated("<table><tr><td>", tablesPast - 1)},
        {"cells in table heads outside any row", repeated("<thead><td>", tablesPast)},
        {"cells in captions outside any row", repeated("<caption><td>", tablesPast)},
        {"a comment opened after a space", "< !-- -->" + repeated("<b>", past)},
    };
    for (const Case& row : cases) {
        driver.showUpdateFound(release("https://downloads.example.test/trevalk/1.3", row.notes),
                               false);
        EXPECT_EQ(notes()->toPlainText(), row.notes) << row.name;
    }
}

// The same ways of writing tags, within the bounds, are laid out.
TEST_F(UpdateDialogTest, NotesWithTagsWrittenLooselyWithinTheBoundsAreLaidOut) {
    // The same loose forms, kept below the bounds, render to just x once whitespace is simplified.
    const char* const cases[] = {
        "< table>< tr>< td>x</table>",
        "<table><tr><td title=\"></table>\">x</table>",
        "<b title='>'>x</b>",
        "<b>x</b><!-- <b> -->< !-- <b> -->",
    };
    for (const char* row : cases) {
        driver.showUpdateFound(
            release("https://downloads.example.test/trevalk/1.3", QString::fromUtf8(row)), false);
        EXPECT_EQ(notes()->toPlainText().simplified(), "x") << row;
    }
}

TEST_F(UpdateDialogTest, LoadsNotesOfTheLargestSizeAndNotOneByteMore) {
    LocalHttpServer server;
    // largestNotes is in bytes and limits the download; longestNotes is in characters and limits
    // what is shown.
    const qint64 largest = Platform::UpdateDialog::largestNotes;
    server.respond("/largest.txt", {200, QByteArray(largest, 'n')});
    server.respond("/larger.txt", {200, QByteArray(largest + 1, 'n')});
    Platform::LogCapture log;
    AppcastItem item = release("https://downloads.example.test/trevalk/1.3");

    item.releaseNotesUrl = server.url("/largest.txt");
    driver.showUpdateFound(item, true);
    awaitNotes();
    // A download of exactly largestNotes bytes is accepted, then cut for display to longestNotes
    // characters and an ellipsis.
    EXPECT_EQ(notes()->toPlainText(), QString(ReleaseNotesView::longestNotes, 'n') + "…");

    item.releaseNotesUrl = server.url("/larger.txt");
    driver.showUpdateFound(item, true);
    awaitNotes();
    // One byte more is refused outright, and the refusal is logged.
    EXPECT_EQ(notes()->toPlainText(), "The release notes could not be loaded.");
    EXPECT_TRUE(log.messages(Platform::LogLevel::error, "Updater")
                    .back()
                    .contains("larger than 1048576 bytes"));
}

TEST_F(UpdateDialogTest, NotesThatTrickleInEndAtTheDeadline) {
    HostileHttpServer trickling;
    // The 23-byte body at 40 ms a byte needs about 920 ms, about three times the 300 ms deadline
    // set below.
    trickling.trickle("/notes.html", "<p>Menus are faster</p>", 40ms);
    // A dialog of its own rather than the driver's, so the deadline can be set before showUpdate.
    Platform::UpdateDialog dialog("Trevalk", "1.2 (45)");
    dialog.setNotesDeadline(300ms);
    AppcastItem item = release("https://downloads.example.test/trevalk/1.3");
    item.releaseNotesUrl = trickling.url("/notes.html");
    Platform::LogCapture log;
    dialog.showUpdate(item);
    auto* view = dialog.findChild<QTextBrowser*>("releaseNotes");
    // Waits for the text to leave its loading state, for at most 10 s.
    QEventLoop loop;
    QObject::connect(view, &QTextBrowser::textChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(view->toPlainText(), "The release notes could not be loaded.");
    const auto errors = log.messages(Platform::LogLevel::error, "Updater");
    ASSERT_FALSE(errors.empty());
    // The logged deadline is given in seconds: 300 ms reads "0.3 s".
    EXPECT_TRUE(errors.back().contains("did not arrive within 0.3 s"))
        << errors.back().toStdString();
}

// Notes follow a redirect from loopback up to HTTPS, but not to plain HTTP on another host, nor
// down from HTTPS to plain HTTP.
TEST_F(UpdateDialogTest, NotesFollowRedirectsByTheFeedsRule) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend to serve HTTPS locally";
    LocalHttpServer plain;
    plain.respond("/notes.html", {200, "<p>Plain notes</p>"});
    // A redirect from loopback to plain HTTP on another host.
    plain.respond("/elsewhere.html",
                  {302, "", {{"Location", "http://downloads.example.test/notes.html"}}});
    HostileHttpServer secure(true);
    secure.trickle("/notes.html", "<p>Secure notes</p>", 0ms);
    // A redirect from HTTPS down to plain HTTP on loopback.
    secure.redirect("/down.html", plain.url("/notes.html").toEncoded());
    plain.respond("/up.html", {302, "", {{"Location", secure.url("/notes.html").toEncoded()}}});

    struct Case {
        const char* name;
        QUrl notes;
        QString shown;
    };
    const Case cases[] = {
        {"loopback to HTTPS", plain.url("/up.html"), "Secure notes"},
        {"loopback to plain HTTP elsewhere", plain.url("/elsewhere.html"),
         "The release notes could not be loaded."},
        {"HTTPS down to plain HTTP", secure.url("/down.html"),
         "The release notes could not be loaded."},
    };
    Platform::LogCapture log;
    for (const Case& row : cases) {
        AppcastItem item = release("https://downloads.example.test/trevalk/1.3");
        item.releaseNotesUrl = row.notes;
        driver.showUpdateFound(item, true);
        awaitNotes();
        EXPECT_EQ(notes()->toPlainText(), row.shown) << row.name;
        // Only the refused cases are checked for the error line.
        if (row.shown != "Secure notes") {
            EXPECT_TRUE(log.messages(Platform::LogLevel::error, "Updater")
                            .back()
                            .contains("redirects to a refused address"))
                << row.name;
        }
    }
    // No request for the plain notes ever arrived, so the redirect from HTTPS down to plain HTTP
    // was not followed.
    for (const auto& request : plain.requests()) EXPECT_NE(request.path, "/notes.html");
}

TEST_F(UpdateDialogTest, NotesBehindSeveralRedirectsAreFollowedHopByHopByTheFeedsRule) {
    // Each case starts at a chain's first address and ends either at the notes or at a logged
    // failure.
    const RedirectChains chains("<p>Moved notes</p>");
    Platform::LogCapture log;
    for (const RedirectChains::Case& row : chains.cases()) {
        AppcastItem item = release("https://downloads.example.test/trevalk/1.3");
        item.releaseNotesUrl = row.start;
        driver.showUpdateFound(item, true);
        awaitNotes();
        if (!row.logged) {
            EXPECT_EQ(notes()->toPlainText(), "Moved notes") << row.name;
            continue;
        }
        EXPECT_EQ(notes()->toPlainText(), "The release notes could not be loaded.") << row.name;
        const auto errors = log.messages(Platform::LogLevel::error, "Updater");
        ASSERT_FALSE(errors.empty()) << row.name;
        EXPECT_TRUE(errors.back().contains(row.logged))
            << row.name << ": " << errors.back().toStdString();
    }
    // Nothing reached the plain server's after-HTTPS path, so no redirect back down from HTTPS was
    // followed.
    EXPECT_FALSE(chains.plainAskedAfterHttps());
}

// A delegate that points the updater at a fixed feed URL.
class FeedAt : public Platform::UpdaterDelegate {
public:
    explicit FeedAt(QUrl feed) : feed_(std::move(feed)) {}
    std::optional<QString> feedURLString() override { return feed_.toString(); }

private:
    QUrl feed_;
};

// The version comes from the feed: it is shown and logged as written, never as markup, and cut.
TEST_F(UpdateDialogTest, TheFeedsVersionIsShownAndLoggedAsPlainTextCutToItsLength) {
    const QString picture = tallPicture();
    ASSERT_FALSE(picture.isEmpty());
    LocalHttpServer server;
    auto dialogDriver = std::make_shared<Platform::UpdateDialogDriver>("Trevalk", "1.2 (45)");
    FeedAt delegate(server.url("/appcast.xml"));
    Platform::Updater updater({"45", "12", "x86_64", "en"}, &delegate, nullptr, dialogDriver);
    // The longest feed text is shown whole; one character more is cut and ends in an ellipsis.
    const QString longest(Platform::longestShownFeedText, 'v');
    struct Case {
        QString version;
        QString shown;
    };
    const Case cases[] = {
        {"<img src=\"" + picture + "\">2.0", "<img src=\"" + picture + "\">2.0"},
        {"<b><table><tr><td><table><tr><td>2.0", "<b><table><tr><td><table><tr><td>2.0"},
        {longest, longest},
        {longest + "v", longest + "…"},
        {QString(3'000'000, 'v'), longest + "…"},
    };
    // The version goes inside CDATA, so its markup reaches the dialog as text.
    for (const Case& row : cases) {
        server.respond("/appcast.xml",
                       {200, feedWith("46", "<![CDATA[" + row.version.toUtf8() + "]]>")});
        // A fresh capture on each pass, so only this check's log lines are compared.
        Platform::LogCapture log;
        QSignalSpy finished(&updater, &Platform::Updater::checkFinished);
        updater.checkForUpdates();
        // Fails the row if the check does not finish within 10 s.
        ASSERT_TRUE(finished.wait(10'000));
        auto* heading = dialogDriver->dialog()->findChild<QLabel*>("heading");
        EXPECT_EQ(heading->text(), "Trevalk " + row.shown + " is available");
        // Plain text format, with a height under 300 below, shows that the img tag was not
        // rendered as the tall picture.
        EXPECT_EQ(heading->textFormat(), Qt::PlainText);
        EXPECT_LT(heading->sizeHint().height(), 300);
        // Exactly one info line, with the version cut the same way as in the heading.
        EXPECT_EQ(log.messages(Platform::LogLevel::info, "Updater"),
                  std::vector<QString>({"Found update " + row.shown + " (build 46)"}));
    }
}

// Both the 3,000-character version and the page are cut to longestShownFeedText characters, each
// followed by an ellipsis.
TEST_F(UpdateDialogTest, TheLoggingDriverCutsTheFeedsTextToo) {
    const qsizetype longest = Platform::longestShownFeedText;
    const QString page = "https://downloads.example.test/" + QString(3'000, 'p');
    AppcastItem item = release(page);
    item.shortVersionString = QString(3'000, 'v');
    Platform::LogCapture log;
    Platform::LoggingUpdateUserDriver().showUpdateFound(item, false);
    EXPECT_EQ(log.messages(Platform::LogLevel::info, "Updater"),
              std::vector<QString>({"Update available: " + QString(longest, 'v') + "… (" +
                                    page.left(longest) + "…)"}));
}

TEST_F(UpdateDialogTest, SaysWhenTheApplicationIsUpToDateOrTheCheckFailed) {
    driver.showUpdateFound(release("https://downloads.example.test/trevalk/1.3", "Notes"), true);
    Platform::UpdateDialog* first = driver.dialog();

    driver.showUpdateNotFound();
    // The driver keeps the same dialog and changes what it shows.
    EXPECT_EQ(driver.dialog(), first);  // one dialog, reused
    EXPECT_TRUE(driver.dialog()->isVisible());
    EXPECT_EQ(text("heading"), "Trevalk is up to date");
    EXPECT_EQ(text("detail"), "Version 1.2 (45) is the newest version available.");
    EXPECT_FALSE(button("download")->isVisible());
    // Neither the download button nor the notes appear when there is no release.
    EXPECT_FALSE(notes()->isVisible());

    driver.showUpdaterError("Could not check for updates. Please try again later.");
    EXPECT_EQ(text("heading"), "Update check failed");
    EXPECT_EQ(text("detail"), "Could not check for updates. Please try again later.");
    // Closing hides the dialog without opening any link.
    QTest::mouseClick(button("close"), Qt::LeftButton);
    EXPECT_FALSE(driver.dialog()->isVisible());
    EXPECT_TRUE(opener->openedUrls().empty());
}

}  // namespace
