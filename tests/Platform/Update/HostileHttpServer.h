#pragma once

#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>

// A local server on 127.0.0.1 for answers a hostile feed host gives: a redirect to anywhere, or
// a body sent one byte at a time. Over TLS it uses a certificate for 127.0.0.1 that the process
// trusts while the server lives.
class HostileHttpServer : public QObject {
public:
    explicit HostileHttpServer(bool tls = false) : tls_(tls) {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
            serving.setLocalCertificate(certificate());
            serving.setPrivateKey(QSslKey(fixture("loopback.key"), QSsl::Rsa));
            server->setSslConfiguration(serving);
            server_ = std::move(server);
            // Saved before the default is replaced, so the destructor can restore the
            // configuration clients had before this server existed.
            trusted_ = QSslConfiguration::defaultConfiguration();
            QSslConfiguration trusting = trusted_;
            trusting.addCaCertificate(certificate());
            QSslConfiguration::setDefaultConfiguration(trusting);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        // Port 0 lets the system choose a free port; url() reads it back with serverPort().
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal can stand for several queued connections, so the loop drains them all;
            // each socket is deleted once its client disconnects.
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Restores the saved default, so clients made after this server is gone no longer trust its
    // certificate.
    ~HostileHttpServer() override {
        if (tls_) QSslConfiguration::setDefaultConfiguration(trusted_);
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(tls_ ? "https" : "http")
                        .arg(server_->serverPort())
                        .arg(path));
    }
    void redirect(const QByteArray& path, const QByteArray& location) {
        // Replaces any earlier answer for the path; a non-empty location is what makes read()
        // answer with a 302.
        answers_[path] = {location, {}, {}};
    }
    // Sends the body's length at once, then one byte of it every interval.
    void trickle(const QByteArray& path, const QByteArray& body, std::chrono::milliseconds every) {
        answers_[path] = {{}, body, every};
    }
    int requestCount() const { return requestCount_; }

private:
    struct Answer {
        QByteArray location;
        QByteArray body;
        std::chrono::milliseconds every{0};
    };

    static QByteArray fixture(const char* name) {
        QFile file(QStringLiteral(TREVALK_FIXTURES_DIR "/tls/") + QLatin1String(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    static QSslCertificate certificate() { return QSslCertificate(fixture("loopback.crt")); }

    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        // The path is the second word of the request line, e.g. "/up" from "GET /up HTTP/1.1";
        // header fields and any request body are ignored.
        const QByteArray path = buffer.left(buffer.indexOf('\n')).split(' ').value(1);
        buffers_.remove(socket);
        ++requestCount_;
        // An unset path yields the default Answer: a 200 with Content-Length 0, whose timer closes
        // the connection on its first tick.
        const Answer answer = answers_.value(path);
        if (!answer.location.isEmpty()) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + answer.location +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // The whole length is announced up front, so the client keeps waiting for bytes that
        // arrive only as the timer runs.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n");
        // Parented to the socket, the timer is destroyed with it when the disconnected socket is
        // deleted.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket,
                [socket, timer, body = answer.body, sent = 0]() mutable {
                    if (sent == body.size()) {
                        timer->stop();
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(body.mid(sent++, 1));
                });
        timer->start(answer.every);
    }

    bool tls_;
    std::unique_ptr<QTcpServer> server_;
    QSslConfiguration trusted_;
    // Partial requests per socket, dropped once a full header has arrived.
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QByteArray, Answer> answers_;
    int requestCount_ = 0;
};
