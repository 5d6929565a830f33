/*
 * Runs update checks against an appcast feed. startUpdater, the single-shot timer and user
 * requests all lead to beginCheck, which checks the delegate's feed address and starts one
 * WebTransfer; onFeedFinished reads the appcast, picks the best item for this host and tells the
 * delegates and the user driver; finishCheck records the time, reports failures and rearms the
 * timer. At most one transfer runs at once, and a request made meanwhile joins it.
 */
#include "Platform/Update/Updater.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSysInfo>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Update/FeedText.h"
#include "Platform/Update/UpdateSchedule.h"
#include "Platform/Update/UpdateUserDriver.h"
#include "Platform/Update/UpdaterDelegate.h"
#include "Platform/Update/UpdaterLog.h"
#include "Platform/Update/WebAddress.h"

namespace Platform {

namespace {

using std::chrono::milliseconds;

// The schedule looks again at least this often, so a suspended machine catches up soon after
// it wakes (the timer does not count the time asleep).
constexpr milliseconds longestTimerWait{std::chrono::hours(1)};

// The user sees only this fixed text; the detailed reason goes to the log.
const QString checkFailedMessage =
    QStringLiteral("Could not check for updates. Please try again later.");

QString shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

}  // namespace

const DefaultsKey<qint64> Updater::lastCheckTimeKey{QStringLiteral("updaterLastCheckTime"), 0};

UpdaterHost UpdaterHost::current() {
    return {Bundle::main().stringForInfoKey("CFBundleVersion").value_or(QString()),
            QSysInfo::productVersion(), QSysInfo::currentCpuArchitecture(),
            QLocale::system().name()};
}

Updater::Updater(UpdaterHost host, UpdaterDelegate* delegate,
                 UpdaterUserInterfaceDelegate* userInterfaceDelegate,
                 std::shared_ptr<UpdateUserDriver> userDriver, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      delegate_(delegate),
      userInterfaceDelegate_(userInterfaceDelegate),
      userDriver_(std::move(userDriver)),
      network_(std::make_unique<QNetworkAccessManager>()),
      interval_(defaultUpdateCheckInterval) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Updater::runScheduledCheckIfDue);
}

Updater::~Updater() {
    delete transfer_;
}

void Updater::startUpdater() {
    if (started_) {
        updaterLog().debug("The updater is already running");
        return;
    }
    started_ = true;
    // Carry the stored last check over to the platform clock, so the schedule runs on it.
    if (const auto last = lastUpdateCheckDate()) {
        const qint64 ago = last->msecsTo(QDateTime::currentDateTimeUtc());
        if (ago >= 0) lastCheckOnClock_ = clock()->now() - milliseconds(ago);
    }
    runScheduledCheckIfDue();
}

void Updater::checkForUpdates() {
    beginCheck(true);
}

void Updater::checkForUpdatesInBackground() {
    beginCheck(false);
}

void Updater::setUpdateCheckInterval(std::chrono::seconds interval) {
    interval_ = clampUpdateCheckInterval(interval);
    // Before start nothing is scheduled; during a check, finishCheck rearms the timer with the new
    // interval.
    if (started_ && !isCheckInProgress()) runScheduledCheckIfDue();
}

std::optional<QDateTime> Updater::lastUpdateCheckDate() const {
    const qint64 seconds = Defaults::standard().get(lastCheckTimeKey);
    if (seconds <= 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

std::optional<milliseconds> Updater::sinceLastCheck() const {
    // The longer reading wins: with 10 minutes on the platform clock and 5 hours on the wall
    // clock, 5 hours count; with the wall clock set back so its reading is negative, the 10
    // minutes count.
    std::optional<milliseconds> since;
    if (lastCheckOnClock_)
        since = std::chrono::duration_cast<milliseconds>(clock()->now() - *lastCheckOnClock_);
    if (const auto last = lastUpdateCheckDate()) {
        const milliseconds onWall{last->msecsTo(QDateTime::currentDateTimeUtc())};
        if (!since || onWall > *since) since = onWall;
    }
    return since;
}

std::optional<milliseconds> Updater::timeUntilNextScheduledCheck() const {
    if (!started_ || isCheckInProgress()) return std::nullopt;
    return delayUntilNextCheck(sinceLastCheck(), interval_);
}

void Updater::runScheduledCheckIfDue() {
    if (!started_ || isCheckInProgress()) return;
    if (delayUntilNextCheck(sinceLastCheck(), interval_) == milliseconds{0})
        beginCheck(false);
    else
        armTimer();
}

void Updater::armTimer() {
    // The wait is capped at an hour and kept above zero: with a 24-hour interval and a check 2
    // hours ago, the timer waits 1 hour and runScheduledCheckIfDue works out the rest again.
    const milliseconds wait =
        std::min(delayUntilNextCheck(sinceLastCheck(), interval_), longestTimerWait);
    timer_.start(std::max(wait, milliseconds{1}));
}

std::shared_ptr<UpdateUserDriver> Updater::userDriver() const {
    // Looked up at each call, so a standard driver installed later takes effect.
    return userDriver_ ? userDriver_ : standardUpdateUserDriver();
}

void Updater::beginCheck(bool userInitiated) {
    // The flag is only raised while a check runs, never lowered, so a user request made during a
    // background check has its outcome shown.
    if (transfer_) {
        // The running check answers this request too.
        userInitiated_ = userInitiated_ || userInitiated;
        return;
    }
    // The scheduled timer stays off during the check; finishCheck starts it again.
    timer_.stop();
    const std::optional<QString> address = delegate_ ? delegate_->feedURLString() : std::nullopt;
    // A missing or blank address fails like a broken feed: logged, recorded as a check, and shown
    // only when the user asked.
    if (!address || address->trimmed().isEmpty()) {
        finishCheck(userInitiated, QStringLiteral("no update feed address is set"));
        return;
    }
    const QUrl url(address->trimmed(), QUrl::StrictMode);
    if (const auto allowed = checkWebAddress(url); !allowed) {
        finishCheck(
            userInitiated,
            QStringLiteral("the feed address %1 is refused: %2").arg(shown(url), allowed.error()));
        return;
    }
    feedUrl_ = url;
    userInitiated_ = userInitiated;
    updaterLog().debug("Checking %s for updates", shown(url));

    QNetworkRequest request(url);
    const Bundle& bundle = Bundle::main();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      bundle.stringForInfoKey("CFBundleName").value_or("Trevalk") + "/" +
                          bundle.stringForInfoKey("CFBundleShortVersionString").value_or("0"));
    // The transfer is a child of the updater, capped at largestFeed bytes and deadline_.
    transfer_ = new WebTransfer(*network_, request, largestFeed, deadline_, this);
    connect(transfer_, &WebTransfer::finished, this, &Updater::onFeedFinished);
    transfer_->start();
}

void Updater::onFeedFinished(const WebTransferResult& result) {
    if (!transfer_) return;
    // Deleted later, not now, since this runs inside its finished signal; clearing transfer_ ends
    // isCheckInProgress.
    transfer_->deleteLater();
    transfer_ = nullptr;
    const bool userInitiated = userInitiated_;
    if (!result.failure.isEmpty()) {
        finishCheck(userInitiated, QStringLiteral("the feed %1 could not be fetched: %2")
                                       .arg(shown(feedUrl_), result.failure));
        return;
    }

    const auto appcast = parseAppcast(result.body, result.url, host_.language);
    if (!appcast) {
        finishCheck(userInitiated, QStringLiteral("the feed %1 could not be read: %2")
                                       .arg(shown(feedUrl_), shortened(appcast.error())));
        return;
    }
    // The delegate hears of every appcast that was read, whether or not an update follows.
    if (delegate_) delegate_->didFinishLoadingAppcast(*appcast);
    const QSet<QString> channels = delegate_ ? delegate_->allowedChannels() : QSet<QString>();
    const auto update =
        bestValidUpdate(*appcast, host_.build, host_.systemVersion, channels, host_.architecture);
    if (update) {
        updaterLog().info("Found update %s (build %s)", shortened(update->displayVersion()),
                          shortened(update->version));
        if (delegate_) delegate_->didFindValidUpdate(*update);
        if (userInterfaceDelegate_) userInterfaceDelegate_->willShowUpdate(*update, userInitiated);
        // A found update is shown even after a background check; no update is shown only after a
        // user's.
        userDriver()->showUpdateFound(*update, userInitiated);
    } else {
        updaterLog().debug("No update newer than build %s", host_.build);
        if (delegate_) delegate_->didNotFindUpdate();
        if (userInitiated) userDriver()->showUpdateNotFound();
    }
    finishCheck(userInitiated, std::nullopt);
}

void Updater::finishCheck(bool userInitiated, const std::optional<QString>& failure) {
    // A failed check counts too: a broken feed is tried again at the next interval, not at once.
    Defaults::standard().set(lastCheckTimeKey, QDateTime::currentSecsSinceEpoch());
    // Both records are set, so sinceLastCheck reads about zero now and the next check is an
    // interval away.
    lastCheckOnClock_ = clock()->now();
    if (failure) {
        updaterLog().error("Update check failed: %s", *failure);
        if (userInitiated) userDriver()->showUpdaterError(checkFailedMessage);
    }
    // A check run before startUpdater arms no timer.
    if (started_) armTimer();
    emit checkFinished();
}

}  // namespace Platform
