/*
 * Checks that a WebTransfer reports failures in its own words. The cases are a server that never
 * answers, a server that goes quiet after its headers, and deflate bodies that cannot be inflated.
 * A helper runs one transfer to the end inside a local event loop and returns its result. Each
 * case goes through it with a 0.2 s silence limit, and each must also come back with an empty
 * body.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include "DecompressionBomb.h"
#include "HostileHttpServer.h"
#include "LocalHttpServer.h"
#include "Platform/Update/WebTransfer.h"

namespace {

using namespace std::chrono_literals;
using Platform::WebTransfer;
using Platform::WebTransferResult;

// Makes the asynchronous transfer synchronous: the loop spins until finished fires. The preset
// failure text matches no expected case, so a result that is never replaced cannot pass.
WebTransferResult fetch(const QUrl& url, std::chrono::milliseconds silence) {
    QNetworkAccessManager network;
    WebTransfer transfer(network, QNetworkRequest(url), 1 << 20, 10s);
    transfer.setLongestSilence(silence);
    WebTransferResult result{{}, {}, "did not finish"};
    QEventLoop loop;
    // Connected before start() so that a finished emitted early is not missed.
    QObject::connect(&transfer, &WebTransfer::finished, &loop, [&](const WebTransferResult& got) {
        result = got;
        loop.quit();
    });
    transfer.start();
    loop.exec();
    return result;
}

// What went wrong, in words: not the platform's "Operation canceled" for a server gone silent,
// nor its "Decompression failed: " with nothing after it.
TEST(WebTransfer, SaysWhyATransferFailedInItsOwnWords) {
    // Port 0 lets the system pick a free port. The server never reads or writes, so a client can
    // connect but receives nothing.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    HostileHttpServer stalling;
    stalling.trickle("/feed", "<rss/>", 1h);
    LocalHttpServer server;
    server.respond("/bomb", {200, decompressionBomb(), {{"Content-Encoding", "deflate"}}});
    server.respond("/garbage", {200, "not deflated at all", {{"Content-Encoding", "deflate"}}});
    struct Case {
        const char* name;
        QUrl url;
        const char* failure;
    };
    const Case cases[] = {
        {"no answer at all", QStringLiteral("http://127.0.0.1:%1/feed").arg(silent.serverPort()),
         "no data arrived for 0.2 s"},
        {"silent after the headers", stalling.url("/feed"), "no data arrived for 0.2 s"},
        {"decompression bomb", server.url("/bomb"), "the compressed answer could not be read"},
        {"damaged compression", server.url("/garbage"), "the compressed answer could not be read"},
    };
    for (const Case& row : cases) {
        // 200 ms is the limit the expected text reports as "0.2 s".
        const WebTransferResult result = fetch(row.url, 200ms);
        EXPECT_EQ(result.failure.toStdString(), row.failure) << row.name;
        EXPECT_TRUE(result.body.isEmpty()) << row.name;
    }
}

}  // namespace
