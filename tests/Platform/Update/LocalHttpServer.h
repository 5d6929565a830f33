/*
 * Answers one HTTP request per connection on 127.0.0.1. read() buffers a socket's bytes until the
 * header and Content-Length bytes of body are in, then parses them into a Request and passes it to
 * the onRequest hook. It then writes the Response set for the path, or a 404, closes the
 * connection, and only then records the request. Tests set answers with respond() before the
 * client asks and read requests() afterwards.
 */
#pragma once

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each path with a set response (404
// otherwise), one request per connection, and keeps every request it received.
class LocalHttpServer : public QObject {
public:
    // Header names are lower-cased so lookups ignore the client's case; a repeated header keeps
    // its last value.
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    // Extra headers are written after the server's own Content-Length and Connection lines;
    // protocol heads the status line, so "HTTP/1.0" gives an old-style answer.
    struct Response {
        int status = 200;
        QByteArray body;
        std::vector<std::pair<QByteArray, QByteArray>> headers = {};
        QByteArray protocol = "HTTP/1.1";
    };

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    quint16 port() const { return server_.serverPort(); }

    void respond(const QByteArray& path, Response response) {
        // Replaces any earlier response for the path, so one server can change its answers between
        // steps of a test.
        responses_[path] = std::move(response);
    }
    const std::vector<Request>& requests() const { return requests_; }
    // Runs as each request has arrived, before it is answered.
    void onRequest(std::function<void(const Request&)> hook) { hook_ = std::move(hook); }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        // Nothing is parsed until the blank line ending the header has arrived; later reads append
        // to the buffer and try again.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Lines split on '\n' still end in '\r', which trimmed() removes.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a colon, or with one in first place, are skipped.
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        // A missing or non-numeric Content-Length counts as 0.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // E.g. a header ending at offset 40 with Content-Length 5 waits for 49 bytes: the 4-byte
        // separator, then the body at offsets 44 to 48.
        if (buffer.size() < headerEnd + 4 + length) return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffers_.remove(socket);
        // The hook runs before the response is looked up, so it can still change the answer to
        // this very request through respond().
        if (hook_) hook_(request);

        const Response response = responses_.value(request.path, Response{404, "not found"});
        // Every status line carries the reason phrase "Answer", whatever the status.
        QByteArray answer =
            response.protocol + " " + QByteArray::number(response.status) + " Answer\r\n";
        answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        answer += "Connection: close\r\n";
        for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
        answer += "\r\n" + response.body;
        socket->write(answer);
        socket->disconnectFromHost();
        // Recorded after the answer is written, so requests() lists only requests that were
        // answered, in order of arrival.
        requests_.push_back(std::move(request));
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QByteArray, Response> responses_;
    std::vector<Request> requests_;
    std::function<void(const Request&)> hook_;
};
