#pragma once

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "Platform/Clock/Clock.h"
#include "Platform/Defaults/DefaultsKey.h"
#include "Platform/Update/Appcast.h"
#include "Platform/Update/WebTransfer.h"

namespace Platform {

class UpdateUserDriver;
class UpdaterDelegate;
class UpdaterUserInterfaceDelegate;

// What the updater compares the feed with.
struct UpdaterHost {
    QString build;          // the running build number
    QString systemVersion;  // compared with items' minimum system version
    // Empty unless given: no hardware requirement is met, the notes without a language are taken.
    QString architecture = {};  // compared with items' hardware requirements ("arm64", "x86_64")
    QString language = {};      // picks release notes given per language ("en", "en_GB")

    // The main bundle's build, the operating system's version, the CPU architecture and the
    // user's language.
    static UpdaterHost current();
};

// Checks an appcast feed for a newer release: on a schedule once started, and when the user asks.
// A feed that cannot be fetched or read means no update, a log line and, for a check the user
// asked for, an error shown; it never reaches the delegate as "no update found".
class Updater : public QObject {
    Q_OBJECT
public:
    // The time of the last finished check, in seconds since the epoch (0: never).
    static const DefaultsKey<qint64> lastCheckTimeKey;
    // A feed is a few kilobytes; anything larger than this is not one.
    static constexpr qint64 largestFeed = 4 * 1024 * 1024;
    // The whole transfer of the feed ends by then, however steadily its bytes come.
    static constexpr std::chrono::seconds transferDeadline{60};

    // Without a user driver, the standard one at the time of showing.
    Updater(UpdaterHost host, UpdaterDelegate* delegate,
            UpdaterUserInterfaceDelegate* userInterfaceDelegate,
            std::shared_ptr<UpdateUserDriver> userDriver = {}, QObject* parent = nullptr);
    ~Updater() override;

    // Starts the automatic checks: one right away when the last one is an interval ago (or
    // never happened), then one every interval. Starting again does nothing.
    void startUpdater();
    bool isStarted() const { return started_; }

    // A check the user asked for: its outcome is always shown.
    void checkForUpdates();
    // A check that shows only a found update.
    void checkForUpdatesInBackground();
    bool isCheckInProgress() const { return transfer_ != nullptr; }

    std::chrono::seconds updateCheckInterval() const { return interval_; }
    // Clamped to the shortest allowed interval.
    void setUpdateCheckInterval(std::chrono::seconds interval);

    // Tests use short deadlines.
    void setTransferDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

    std::optional<QDateTime> lastUpdateCheckDate() const;
    // How long until the next automatic check; nothing while not started or while checking.
    std::optional<std::chrono::milliseconds> timeUntilNextScheduledCheck() const;
    // The schedule's timer calls this: runs a check when one is due, else waits on.
    void runScheduledCheckIfDue();

signals:
    // A check ended, whatever its outcome.
    void checkFinished();

private:
    void beginCheck(bool userInitiated);
    void onFeedFinished(const WebTransferResult& result);
    void finishCheck(bool userInitiated, const std::optional<QString>& failure);
    std::optional<std::chrono::milliseconds> sinceLastCheck() const;
    void armTimer();
    std::shared_ptr<UpdateUserDriver> userDriver() const;

    UpdaterHost host_;
    UpdaterDelegate* delegate_;
    UpdaterUserInterfaceDelegate* userInterfaceDelegate_;
    std::shared_ptr<UpdateUserDriver> userDriver_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<WebTransfer> transfer_;
    QUrl feedUrl_;
    bool userInitiated_ = false;
    bool started_ = false;
    std::chrono::seconds interval_;
    // The last check on the platform clock: time across sleeps and clock changes is also read
    // from the wall clock, and the longer of the two counts.
    std::optional<Clock::Duration> lastCheckOnClock_;
    QTimer timer_;
    std::chrono::milliseconds deadline_ = transferDeadline;
};

}  // namespace Platform
