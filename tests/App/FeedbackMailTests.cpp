/*
 * Checks the helpers that build the feedback mail. They turn os-release text into a system name
 * with a three-part version, and put app and system info on two lines. They percent-encode subject
 * and body into a mailto link, and open that link with a referral query item through the
 * replaceable URL opener.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

#include "App/BuildSettings.h"
#include "App/FeedbackMail.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

TEST(SystemNameAndVersion, NamesTheSystemWithAThreePartVersion) {
    const std::vector<std::pair<QString, QString>> cases{
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
         "VERSION_ID=\"12\"\nID=debian\n",
         "Debian GNU/Linux 12.0.0"},
        {"NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n", "Ubuntu 22.4.0"},
        {"NAME=Fedora Linux\nVERSION_ID=39\n", "Fedora Linux 39.0.0"},
        {"NAME='openSUSE Leap'\nVERSION_ID='15.5.1.7'\n", "openSUSE Leap 15.5.1"},
        {"NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "Arch Linux 0.0.0"},
    };
    for (const auto& [osRelease, expected] : cases)
        EXPECT_EQ(systemNameAndVersion(osRelease), expected) << osRelease.toStdString();
    // Without os-release the kernel is named.
    EXPECT_TRUE(systemNameAndVersion("").startsWith("Linux "))
        << systemNameAndVersion("").toStdString();
}

TEST(SystemInfo, IsTheAppAndTheSystemOnTwoLines) {
    const QStringList lines = systemInfo().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], Wexo::App::name() + " " + Wexo::App::version());
    EXPECT_EQ(lines[0], "Trevalk 0.9 (45)");
    // The second line is a non-blank name followed by a space and a three-part version.
    EXPECT_TRUE(QRegularExpression(R"(^\S.* \d+\.\d+\.\d+$)").match(lines[1]).hasMatch())
        << lines[1].toStdString();
}

TEST(FeedbackMailURL, IsAMailtoLinkWithSubjectAndBody) {
    // Spaces become %20, the newline %0A and the ampersand %26; an empty address yields an empty
    // string instead of a link.
    EXPECT_EQ(feedbackMailURL("me@wexo.dev", "Hi there", "line 1\nline 2 & more"),
              "mailto:me@wexo.dev?subject=Hi%20there&body=line%201%0Aline%202%20%26%20more");
    EXPECT_EQ(feedbackMailURL("", "s", "b"), "");
}

TEST(OpenFeedbackMail, OpensTheMailWithSubjectBodyAndReferral) {
    // A recording opener stands in so the mail is captured rather than opened, and it is removed
    // again right after.
    auto opener = std::make_shared<Platform::RecordingUrlOpener>();
    Platform::setUrlOpener(opener);
    openFeedbackMail();
    Platform::setUrlOpener(nullptr);

    ASSERT_EQ(opener->openedUrls().size(), 1u);
    const QUrl mail = opener->openedUrls()[0];
    const QString text = mail.toString(QUrl::FullyEncoded);
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), BuildSettings::feedbackMailAddress);
    EXPECT_TRUE(text.endsWith("&ref=" + BuildSettings::referralTag)) << text.toStdString();
    EXPECT_FALSE(text.contains(' '));
    EXPECT_FALSE(text.contains('\n'));

    const QUrlQuery query(mail);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // The query holds subject, body and ref in that order; the body starts with three blank lines
    // for the user's text above the system info.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (QPair<QString, QString>("subject", "Trevalk feedback")));
    EXPECT_EQ(items[1].first, "body");
    EXPECT_EQ(items[1].second, "\n\n\n------\n" + systemInfo() +
                                   "\n\n↑↑↑ Please leave this part in, thanks!\n------");
    EXPECT_EQ(items[2], (QPair<QString, QString>("ref", BuildSettings::referralTag)));
}

}  // namespace
