#include "Platform/CrashReporting/ReportSender.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

#include "Platform/CrashReporting/CrashReportingLog.h"

namespace Platform {

namespace {

using std::chrono::seconds;

constexpr seconds firstBackoff{60};
constexpr seconds longestWait{24 * 3600};
constexpr seconds longestBackoff{3600};
constexpr int transferTimeoutMs = 30'000;

// Retry-After holds seconds or an HTTP date.
seconds retryAfter(const QNetworkReply& reply) {
    const QByteArray value = reply.rawHeader("Retry-After").trimmed();
    bool isNumber = false;
    const long long number = value.toLongLong(&isNumber);
    seconds wait = firstBackoff;
    if (isNumber) {
        wait = seconds(number);
    } else if (const QDateTime date =
                   QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
               date.isValid()) {
        wait = seconds(QDateTime::currentDateTimeUtc().secsTo(date));
    }
    return std::clamp(wait, seconds(1), longestWait);
}

}  // namespace

// Lives on the sender's thread; everything below runs there.
class ReportSender::Worker : public QObject {
public:
    Worker(ReportSender& owner, ReportEndpoint endpoint, ReportOutbox outbox, QString client,
           bool verbose)
        : owner_(owner),
          endpoint_(std::move(endpoint)),
          outbox_(std::move(outbox)),
          client_(std::move(client)),
          verbose_(verbose) {}

    ~Worker() override {
        // Replies end while the manager goes away; their answers must not reach a dying worker.
        if (network_)
            for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>())
                reply->disconnect(this);
        delete network_;
    }

    void sendPending() {
        if (busy_ || (retryTimer_ && retryTimer_->isActive())) return;
        if (!network_) {
            network_ = new QNetworkAccessManager(this);
            retryTimer_ = new QTimer(this);
            retryTimer_->setSingleShot(true);
            connect(retryTimer_, &QTimer::timeout, this, [this] {
                owner_.plannedRetrySeconds_ = -1;
                sendPending();
            });
        }
        queue_ = outbox_.pendingEnvelopes();
        sent_ = 0;
        busy_ = true;
        sendNext();
    }

private:
    void note(const QString& message) const {
        if (verbose_) crashReportingLog().info("%s", message);
    }

    void sendNext() {
        while (!queue_.isEmpty()) {
            const QString path = queue_.takeFirst();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;  // sent meanwhile by another process
            auto envelope = Envelope::parse(file.readAll());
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
            request.setTransferTimeout(transferTimeoutMs);
            QNetworkReply* reply = network_->post(request, envelope->serialize());
            connect(reply, &QNetworkReply::finished, this,
                    [this, reply, path, id = envelope->eventId()] { onAnswer(reply, path, id); });
            return;
        }
        finishRound();
    }

    void onAnswer(QNetworkReply* reply, const QString& path, const QString& id) {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300) {
            QFile::remove(path);
            ++sent_;
            backoff_ = firstBackoff;
            note(QStringLiteral("Sent report %1").arg(id));
            sendNext();
        } else if (status == 429) {
            const seconds wait = retryAfter(*reply);
            note(QStringLiteral("The endpoint asks to wait %1 s before sending more")
                     .arg(wait.count()));
            planRetry(wait);
        } else if (status >= 400 && status < 500) {
            crashReportingLog().error("The endpoint refused report %s (status %d); it is removed",
                                      id, status);
            QFile::remove(path);
            sendNext();
        } else {
            const QString why = reply->error() != QNetworkReply::NoError
                                    ? reply->errorString()
                                    : QStringLiteral("status %1").arg(status);
            crashReportingLog().error("Could not send report %s: %s; trying again in %d s", id, why,
                                      backoff_.count());
            planRetry(backoff_);
            backoff_ = std::min(backoff_ * 2, longestBackoff);
        }
    }

    void planRetry(seconds wait) {
        queue_.clear();
        owner_.plannedRetrySeconds_ = wait.count();
        retryTimer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(wait));
        finishRound();
    }

    void finishRound() {
        busy_ = false;
        emit owner_.roundFinished(sent_, int(outbox_.pendingEnvelopes().size()));
    }

    ReportSender& owner_;
    ReportEndpoint endpoint_;
    ReportOutbox outbox_;
    QString client_;
    bool verbose_;
    QNetworkAccessManager* network_ = nullptr;
    QTimer* retryTimer_ = nullptr;
    QStringList queue_;
    int sent_ = 0;
    bool busy_ = false;
    seconds backoff_ = firstBackoff;
};

ReportSender::ReportSender(ReportEndpoint endpoint, ReportOutbox outbox, QString client,
                           bool verbose)
    : worker_(
          new Worker(*this, std::move(endpoint), std::move(outbox), std::move(client), verbose)) {
    thread_.setObjectName("CrashReportSender");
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

std::optional<std::chrono::seconds> ReportSender::plannedRetry() const {
    const long long planned = plannedRetrySeconds_;
    if (planned < 0) return std::nullopt;
    return std::chrono::seconds(planned);
}

}  // namespace Platform
