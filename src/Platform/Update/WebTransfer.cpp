/*
 * Fetches an address with GET and follows redirects itself. get starts each hop as a fresh request
 * with manual redirects, onReplyFinished decides whether to follow, fail or deliver, and finish
 * stops the deadline and emits the result. The deadline timer, the size check on progress and stop
 * share failure_: stop records why and aborts, and the aborted reply's finished call reports that
 * reason. visited_ collects every hop's address for the redirect limits.
 */
#include "Platform/Update/WebTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/TransferFailure.h"
#include "Platform/Update/WebAddress.h"

namespace Platform {

namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

WebTransfer::WebTransfer(QNetworkAccessManager& network, QNetworkRequest request, qint64 largest,
                         std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent),
      network_(network),
      request_(std::move(request)),
      largest_(largest),
      deadline_(deadline) {
    deadlineTimer_.setSingleShot(true);
    // Started once in start, so it spans every hop; a deadline of 2000 ms reads as "2 s".
    connect(&deadlineTimer_, &QTimer::timeout, this, [this] {
        stop(QStringLiteral("it did not arrive within %1 s")
                 .arg(std::chrono::duration<double>(deadline_).count()));
    });
}

WebTransfer::~WebTransfer() {
    // Disconnected before the abort, so the reply's finished call never reaches this object and no
    // result is emitted.
    if (QNetworkReply* reply = reply_) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void WebTransfer::start() {
    deadlineTimer_.start(deadline_);
    get(request_.url());
}

void WebTransfer::get(const QUrl& url) {
    visited_.insert(url);
    QNetworkRequest request(request_);
    request.setUrl(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The transfer timeout restarts with each chunk received, so it bounds silence within a hop
    // while the deadline bounds the whole transfer.
    request.setTransferTimeout(int(silence_.count()));
    failure_.clear();
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > largest_) stop(QStringLiteral("it is larger than %1 bytes").arg(largest_));
    });
    connect(reply_, &QNetworkReply::finished, this, &WebTransfer::onReplyFinished);
}

void WebTransfer::stop(const QString& why) {
    // Only the first reason is kept; the abort makes the reply finish, and onReplyFinished then
    // reports failure_.
    if (!reply_ || !failure_.isEmpty()) return;
    failure_ = why;
    reply_->abort();
}

void WebTransfer::onReplyFinished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    // Cleared first, so a later stop finds no reply to abort.
    reply_ = nullptr;
    reply->deleteLater();
    const QUrl url = reply->url();
    // The whole body can arrive before progress is reported.
    if (failure_.isEmpty() && reply->bytesAvailable() > largest_)
        failure_ = QStringLiteral("it is larger than %1 bytes").arg(largest_);
    if (!failure_.isEmpty()) return finish({{}, url, failure_});

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location").trimmed();
    if (isRedirect(status) && !location.isEmpty()) {
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        if (const auto allowed = checkRedirect(url, next); !allowed)
            return finish(
                {{},
                 url,
                 QStringLiteral("it redirects to a refused address %1: %2")
                     .arg(shortened(next.toDisplayString(QUrl::RemoveUserInfo)), allowed.error())});
        // visited_ holds the first address and each hop followed, so once ten hops are followed
        // (eleven entries) the next redirect is refused.
        if (visited_.contains(next) || visited_.size() > mostRedirects)
            return finish({{}, url, QStringLiteral("too many redirects")});
        get(next);
        return;
    }
    if (reply->error() != QNetworkReply::NoError)
        return finish({{}, url, transferFailure(*reply, silence_)});
    if (status != 200)
        return finish({{}, url, QStringLiteral("the server answered with status %1").arg(status)});
    finish({reply->readAll(), url, {}});
}

void WebTransfer::finish(WebTransferResult result) {
    deadlineTimer_.stop();
    emit finished(result);
}

}  // namespace Platform
