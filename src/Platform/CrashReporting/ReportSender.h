#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <optional>

#include "Platform/CrashReporting/ReportEndpoint.h"
#include "Platform/CrashReporting/ReportOutbox.h"

namespace Platform {

// How long the sender waits before it tries again.
struct ReportSenderWaits {
    // After a failure; doubled for each further one up to longestBackoff.
    std::chrono::milliseconds firstBackoff = std::chrono::seconds(60);
    std::chrono::milliseconds longestBackoff = std::chrono::hours(1);
    // A Retry-After is kept within these.
    std::chrono::milliseconds shortestWait = std::chrono::seconds(1);
    std::chrono::milliseconds longestWait = std::chrono::hours(24);
    // A request that receives nothing this long is given up as a failure.
    std::chrono::milliseconds longestSilence = std::chrono::seconds(30);
};

// Posts the outbox's envelopes to the endpoint on a thread of its own. Each report is claimed
// before it is posted, so that senders sharing the outbox (both programs) post it once. A sent
// report leaves the outbox; a report the endpoint refuses for good (a 4xx answer) is removed
// too; one that cannot be removed stays and is not posted again by this sender. Reports added
// while a round runs go out in the same round. A 429 answer (wait for its Retry-After, in
// seconds or as an HTTP date), a server error or no network end the round; the outbox is tried
// again after the wait, with a growing wait for repeated failures.
class ReportSender : public QObject {
    Q_OBJECT
public:
    using Waits = ReportSenderWaits;

    // The client "<name>/<version>" goes into the authentication header.
    ReportSender(ReportEndpoint endpoint, ReportOutbox outbox, QString client, bool verbose,
                 Waits waits = {});
    // Stops the thread; a report being sent stays in the outbox.
    ~ReportSender() override;

    // Sends whatever the outbox holds, soon; while a retry is planned, the retry does it.
    void sendPending();

    // The wait before the planned retry; nothing when none is planned.
    std::optional<std::chrono::milliseconds> plannedRetry() const;

signals:
    // A round of sending ended: reports sent in it, and reports in the outbox this sender has
    // yet to send.
    void roundFinished(int sent, int remaining);

private:
    class Worker;
    friend class Worker;

    QThread thread_;
    Worker* worker_;
    std::atomic<long long> plannedRetryMs_{-1};
};

}  // namespace Platform
