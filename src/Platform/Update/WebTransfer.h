#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace Platform {

// What a transfer brought: the body and the address it finally came from, or why it failed
// (words for the log: "it is larger than 1048576 bytes", "too many redirects", ...).
struct WebTransferResult {
    QByteArray body;
    QUrl url;
    QString failure;  // empty: the body arrived with status 200
};

// Fetches one address with GET within bounds, following redirects itself: each hop is a fresh
// request, allowed only by checkRedirect from the hop before (so HTTPS is never left for plain
// HTTP at any step). The platform's own redirect handling ends replies after the first hop with
// status 100 and no body. Emits `finished` once, unless it is destroyed first.
class WebTransfer : public QObject {
    Q_OBJECT
public:
    // More redirects than this, or a redirect back to an address already visited, end the
    // transfer as "too many redirects".
    static constexpr int mostRedirects = 10;
    // A hop that goes silent this long ends the transfer even before its deadline.
    static constexpr std::chrono::seconds longestSilence{30};

    // `request` gives the first address and the headers of every hop; `largest` bounds the bytes
    // of each answer; `deadline` the whole transfer, however steadily bytes arrive.
    WebTransfer(QNetworkAccessManager& network, QNetworkRequest request, qint64 largest,
                std::chrono::milliseconds deadline, QObject* parent = nullptr);
    // A transfer still running is stopped without a word.
    ~WebTransfer() override;

    // Tests use a short silence.
    void setLongestSilence(std::chrono::milliseconds silence) { silence_ = silence; }

    void start();

signals:
    void finished(const Platform::WebTransferResult& result);

private:
    void get(const QUrl& url);
    void stop(const QString& why);
    void onReplyFinished();
    void finish(WebTransferResult result);

    QNetworkAccessManager& network_;
    QNetworkRequest request_;
    qint64 largest_;
    std::chrono::milliseconds deadline_;
    std::chrono::milliseconds silence_ = longestSilence;
    QTimer deadlineTimer_;
    QPointer<QNetworkReply> reply_;
    QSet<QUrl> visited_;
    QString failure_;  // why the running reply was stopped
};

}  // namespace Platform
