#pragma once

#include <QString>

// Settings of the build: addresses of the maker's pages and services and the referral tag.
// A build may replace the update feed host and the crash-report endpoint with compile
// definitions (TREVALK_UPDATE_FEED_HOST, TREVALK_CRASH_REPORT_ENDPOINT).
namespace BuildSettings {

// The product's pages: home "/trevalk", "/trevalk/actions", "/trevalk/workflows",
// "/trevalk/changes", "/trevalk/forum"; the maker's "/thanks" and "/privacy".
inline const QString websiteHost = QStringLiteral("https://wexo.dev");
inline const QString productPage = websiteHost + "/trevalk";
inline const QString actionsLibraryPage = productPage + "/actions";
inline const QString workflowLibraryPage = productPage + "/workflows";
inline const QString versionHistoryPage = productPage + "/changes";
inline const QString forumPage = productPage + "/forum";
inline const QString acknowledgementsPage = websiteHost + "/thanks";
inline const QString privacyPolicyPage = websiteHost + "/privacy";
// The root page of the maker's support site: the knowledge base.
inline const QString supportSite = QStringLiteral("https://support.wexo.dev/");
// The maker's profile on a social network and the maker's referral link (the badge image).
inline const QString socialProfile = QStringLiteral("https://social.wexo.dev/@oskel");
inline const QString makerReferralLink = websiteHost + "/made-for-you";

// The mailbox of the feedback mail.
inline const QString feedbackMailAddress = QStringLiteral("trevalk-feedback@wexo.dev");
// Sent as the query item "ref" on outward links, so the pages know where a visitor came from.
inline const QString referralTag = QStringLiteral("trevalk-app");

#ifndef TREVALK_UPDATE_FEED_HOST
#define TREVALK_UPDATE_FEED_HOST "https://downloads.wexo.dev"
#endif
#ifndef TREVALK_CRASH_REPORT_ENDPOINT
#define TREVALK_CRASH_REPORT_ENDPOINT ""
#endif

// The update feed: an HTTPS address on the maker's download host.
inline const QString updateFeedHost = QStringLiteral(TREVALK_UPDATE_FEED_HOST);
inline const QString updateFeedURL = updateFeedHost + "/trevalk-beta/appcast.xml";
// Where crash and error reports go ("https://PUBLIC_KEY@HOST/PROJECT_ID"); empty: reports are
// not sent.
inline const QString crashReportEndpoint = QStringLiteral(TREVALK_CRASH_REPORT_ENDPOINT);

}  // namespace BuildSettings
