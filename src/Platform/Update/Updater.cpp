#include "Platform/Update/Updater.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

// A transfer that goes silent this long ends even before its deadline.
constexpr int transferTimeoutMs = 30'000;
// The schedule looks again at least this often, so a suspended machine catches up soon after
// it wakes (the timer does not count the time asleep).
constexpr milliseconds longestTimerWait{std::chrono::hours(1)};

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
    deadlineTimer_.setSingleShot(true);
    connect(&deadlineTimer_, &QTimer::timeout, this, [this] {
        if (!reply_) return;
        tooSlow_ = true;
        reply_->abort();
    });
}

Updater::~Updater() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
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
    if (started_ && !isCheckInProgress()) runScheduledCheckIfDue();
}

std::optional<QDateTime> Updater::lastUpdateCheckDate() const {
    const qint64 seconds = Defaults::standard().get(lastCheckTimeKey);
    if (seconds <= 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

std::optional<milliseconds> Updater::sinceLastCheck() const {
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
    const milliseconds wait =
        std::min(delayUntilNextCheck(sinceLastCheck(), interval_), longestTimerWait);
    timer_.start(std::max(wait, milliseconds{1}));
}

std::shared_ptr<UpdateUserDriver> Updater::userDriver() const {
    return userDriver_ ? userDriver_ : standardUpdateUserDriver();
}

void Updater::beginCheck(bool userInitiated) {
    if (reply_) {
        // The running check answers this request too.
        userInitiated_ = userInitiated_ || userInitiated;
        return;
    }
    timer_.stop();
    const std::optional<QString> address = delegate_ ? delegate_->feedURLString() : std::nullopt;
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
    lastAddress_ = url;
    userInitiated_ = userInitiated;
    tooLarge_ = false;
    tooSlow_ = false;
    refusedRedirect_.clear();
    updaterLog().debug("Checking %s for updates", shown(url));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    const Bundle& bundle = Bundle::main();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      bundle.stringForInfoKey("CFBundleName").value_or("Trevalk") + "/" +
                          bundle.stringForInfoKey("CFBundleShortVersionString").value_or("0"));
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::redirected, this, &Updater::onRedirected);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > largestFeed && reply_) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &Updater::onFeedFinished);
    deadlineTimer_.start(deadline_);
}

void Updater::onRedirected(const QUrl& url) {
    if (!reply_) return;
    if (checkRedirect(lastAddress_, url)) {
        lastAddress_ = url;
        emit reply_->redirectAllowed();
        return;
    }
    refusedRedirect_ = shortened(shown(url));
    reply_->abort();
}

void Updater::onFeedFinished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    reply_ = nullptr;
    reply->deleteLater();
    deadlineTimer_.stop();
    const bool userInitiated = userInitiated_;

    // The whole feed can arrive before progress is reported.
    if (reply->bytesAvailable() > largestFeed) tooLarge_ = true;
    std::optional<QString> failure;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!refusedRedirect_.isEmpty())
        failure =
            QStringLiteral("the feed redirects to a refused address %1").arg(refusedRedirect_);
    else if (tooSlow_)
        failure = QStringLiteral("the feed did not arrive within %1 s")
                      .arg(std::chrono::duration<double>(deadline_).count());
    else if (tooLarge_)
        failure = QStringLiteral("the feed is larger than %1 bytes").arg(largestFeed);
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status != 200)
        failure = QStringLiteral("the server answered with status %1").arg(status);
    if (failure) {
        finishCheck(
            userInitiated,
            QStringLiteral("the feed %1 could not be fetched: %2").arg(shown(feedUrl_), *failure));
        return;
    }

    const auto appcast = parseAppcast(reply->readAll(), reply->url(), host_.language);
    if (!appcast) {
        finishCheck(userInitiated, QStringLiteral("the feed %1 could not be read: %2")
                                       .arg(shown(feedUrl_), shortened(appcast.error())));
        return;
    }
    if (delegate_) delegate_->didFinishLoadingAppcast(*appcast);
    const QSet<QString> channels = delegate_ ? delegate_->allowedChannels() : QSet<QString>();
    const auto update =
        bestValidUpdate(*appcast, host_.build, host_.systemVersion, channels, host_.architecture);
    if (update) {
        updaterLog().info("Found update %s (build %s)", shortened(update->displayVersion()),
                          shortened(update->version));
        if (delegate_) delegate_->didFindValidUpdate(*update);
        if (userInterfaceDelegate_) userInterfaceDelegate_->willShowUpdate(*update, userInitiated);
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
    lastCheckOnClock_ = clock()->now();
    if (failure) {
        updaterLog().error("Update check failed: %s", *failure);
        if (userInitiated) userDriver()->showUpdaterError(checkFailedMessage);
    }
    if (started_) armTimer();
    emit checkFinished();
}

}  // namespace Platform
