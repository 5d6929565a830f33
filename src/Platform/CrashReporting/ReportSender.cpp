#include "Platform/CrashReporting/ReportSender.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

#include "Platform/CrashReporting/CrashReportingLog.h"
#include "Platform/CrashReporting/ReportClaim.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Threads/AlternateSignalStack.h"
#include "Platform/Update/TransferFailure.h"

namespace Platform {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT", or one of its two obsolete forms; also the
// RFC 2822 form with a numeric zone.
QDateTime httpDate(const QString& text) {
    const QLocale c = QLocale::c();
    if (const QDateTime date = c.toDateTime(text, "ddd, dd MMM yyyy HH:mm:ss t"); date.isValid())
        return date;
    // The weekday is left out: the parse would check it against a date of the 1900s.
    if (const QDateTime date = c.toDateTime(text.section(", ", 1), "dd-MMM-yy HH:mm:ss t");
        date.isValid()) {
        // A two-digit year is the latest year with those digits at most 50 years ahead.
        const bool nextCentury = date.date().year() + 100 <= QDate::currentDate().year() + 50;
        return nextCentury ? date.addYears(100) : date;
    }
    // The asctime form has no zone: it is in UTC.
    if (const QDateTime date = c.toDateTime(text.simplified(), "ddd MMM d HH:mm:ss yyyy");
        date.isValid())
        return QDateTime(date.date(), date.time(), QTimeZone::utc());
    return QDateTime::fromString(text, Qt::RFC2822Date);
}

// Retry-After holds seconds or an HTTP date; without either, the first backoff.
milliseconds retryAfter(const QNetworkReply& reply, const ReportSender::Waits& waits) {
    const QByteArray value = reply.rawHeader("Retry-After").trimmed();
    bool isNumber = false;
    const long long number = value.toLongLong(&isNumber);
    milliseconds wait = waits.firstBackoff;
    if (isNumber) {
        wait = seconds(std::min<long long>(number, std::numeric_limits<int>::max()));
    } else if (const QDateTime date = httpDate(QString::fromLatin1(value)); date.isValid()) {
        wait = milliseconds(QDateTime::currentDateTimeUtc().msecsTo(date));
    }
    return std::clamp(wait, waits.shortestWait, waits.longestWait);
}

}  // namespace

// Lives on the sender's thread; everything below runs there.
class ReportSender::Worker : public QObject {
public:
    Worker(ReportSender& owner, ReportEndpoint endpoint, ReportOutbox outbox, QString client,
           bool verbose, Waits waits)
        : owner_(owner),
          endpoint_(std::move(endpoint)),
          outbox_(std::move(outbox)),
          client_(std::move(client)),
          verbose_(verbose),
          waits_(waits),
          backoff_(waits.firstBackoff) {}

    ~Worker() override {
        // Replies end while the manager goes away; their answers must not reach a dying worker.
        if (network_)
            for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>())
                reply->disconnect(this);
        delete network_;
    }

    void sendPending() {
        if (retryTimer_ && retryTimer_->isActive()) return;
        if (busy_) {
            // Looked at again once the round's list is done.
            addedDuringRound_ = true;
            return;
        }
        if (!network_) {
            network_ = new QNetworkAccessManager(this);
            retryTimer_ = new QTimer(this);
            retryTimer_->setSingleShot(true);
            connect(retryTimer_, &QTimer::timeout, this, [this] {
                owner_.plannedRetryMs_ = -1;
                sendPending();
            });
        }
        queue_ = pending();
        sent_ = 0;
        busy_ = true;
        addedDuringRound_ = false;
        sendNext();
    }

private:
    void note(const QString& message) const {
        if (verbose_) crashReportingLog().info("%s", message);
    }

    void sendNext() {
        for (;;) {
            if (queue_.isEmpty()) {
                if (!addedDuringRound_) break;
                addedDuringRound_ = false;
                queue_ = pending();
                continue;
            }
            const QString path = queue_.takeFirst();
            auto claim = ReportClaim::take(path);
            if (!claim) continue;  // another sender has it, or has sent it
            // Bounded and for regular files only: a FIFO must not block the round, nor a huge
            // file or a device exhaust memory.
            const auto bytes = readRegularFile(path, ReportOutbox::largestEnvelope);
            auto envelope = bytes ? Envelope::parse(*bytes) : std::unexpected(bytes.error().reason);
            if (!envelope) {
                crashReportingLog().error("Report file %s is damaged (%s); it is set aside",
                                          QFileInfo(path).fileName(), envelope.error());
                ReportOutbox::setAside(path);
                continue;
            }
            envelope->setSentAt(QDateTime::currentDateTimeUtc());
            QNetworkRequest request(endpoint_.envelopeUrl);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-sentry-envelope");
            request.setRawHeader("X-Sentry-Auth", endpoint_.authHeader(client_));
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            request.setTransferTimeout(int(waits_.longestSilence.count()));
            // Held until the report has left the outbox or the round gives up on it.
            inFlight_ = std::move(claim);
            QNetworkReply* reply = network_->post(request, envelope->serialize());
            connect(reply, &QNetworkReply::finished, this,
                    [this, reply, path, id = envelope->eventId()] { onAnswer(reply, path, id); });
            return;
        }
        finishRound();
    }

    void onAnswer(QNetworkReply* reply, const QString& path, const QString& id) {
        reply->deleteLater();
        // Released after the file has left the outbox, so no other sender finds it still there.
        const std::optional<ReportClaim> claim = std::exchange(inFlight_, std::nullopt);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300) {
            leaveOutbox(path, id);
            ++sent_;
            backoff_ = waits_.firstBackoff;
            note(QStringLiteral("Sent report %1").arg(id));
            sendNext();
        } else if (status == 429) {
            const milliseconds wait = retryAfter(*reply, waits_);
            note(QStringLiteral("The endpoint asks to wait %1 ms before sending more")
                     .arg(wait.count()));
            planRetry(wait);
        } else if (status >= 400 && status < 500) {
            crashReportingLog().error("The endpoint refused report %s (status %d); it is removed",
                                      id, status);
            leaveOutbox(path, id);
            sendNext();
        } else {
            const QString why = reply->error() != QNetworkReply::NoError
                                    ? transferFailure(*reply, waits_.longestSilence)
                                    : QStringLiteral("status %1").arg(status);
            crashReportingLog().error("Could not send report %s: %s; trying again in %d ms", id,
                                      why, backoff_.count());
            planRetry(backoff_);
            backoff_ = std::min(backoff_ * 2, waits_.longestBackoff);
        }
    }

    // A report that cannot be removed (a read-only outbox) is left where it is; this process
    // does not post it again.
    void leaveOutbox(const QString& path, const QString& id) {
        QFile file(path);
        if (file.remove()) return;
        crashReportingLog().error(
            "Report %s cannot be removed from the report folder (%s); it is left there and not "
            "sent again by this process",
            id, file.errorString());
        done_.insert(path);
    }

    // The outbox's reports that this process has yet to send, oldest first.
    QStringList pending() {
        QStringList files = outbox_.pendingEnvelopes();
        QSet<QString> stillThere;
        files.removeIf([&](const QString& file) {
            if (!done_.contains(file)) return false;
            stillThere.insert(file);
            return true;
        });
        done_ = std::move(stillThere);
        return files;
    }

    void planRetry(milliseconds wait) {
        queue_.clear();
        owner_.plannedRetryMs_ = wait.count();
        retryTimer_->start(wait);
        finishRound();
    }

    void finishRound() {
        busy_ = false;
        emit owner_.roundFinished(sent_, int(pending().size()));
    }

    ReportSender& owner_;
    ReportEndpoint endpoint_;
    ReportOutbox outbox_;
    QString client_;
    bool verbose_;
    Waits waits_;
    QNetworkAccessManager* network_ = nullptr;
    QTimer* retryTimer_ = nullptr;
    QStringList queue_;
    std::optional<ReportClaim> inFlight_;
    // Sent or refused, but still in the outbox.
    QSet<QString> done_;
    int sent_ = 0;
    bool busy_ = false;
    bool addedDuringRound_ = false;
    milliseconds backoff_;
};

ReportSender::ReportSender(ReportEndpoint endpoint, ReportOutbox outbox, QString client,
                           bool verbose, Waits waits)
    : worker_(new Worker(*this, std::move(endpoint), std::move(outbox), std::move(client), verbose,
                         waits)) {
    thread_.setObjectName("CrashReportSender");
    connect(&thread_, &QThread::started, &thread_, &useAlternateSignalStack, Qt::DirectConnection);
    worker_->moveToThread(&thread_);
    thread_.start();
}

ReportSender::~ReportSender() {
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ReportSender::sendPending() {
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->sendPending(); }, Qt::QueuedConnection);
}

std::optional<std::chrono::milliseconds> ReportSender::plannedRetry() const {
    const long long planned = plannedRetryMs_;
    if (planned < 0) return std::nullopt;
    return std::chrono::milliseconds(planned);
}

}  // namespace Platform
