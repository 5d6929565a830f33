/*
 * Checks the address rules used for feeds and their redirects: HTTPS to any host, plain HTTP only
 * to a loopback host, and no redirect that goes from HTTPS to HTTP or sends plain HTTP to a
 * non-loopback host. Both checkWebAddress and checkRedirect return a value that holds either the
 * accepted result or an error text giving the reason.
 */
#include <gtest/gtest.h>

#include "Platform/Update/WebAddress.h"

namespace {

TEST(WebAddress, AllowsHttpsAndPlainHttpOnlyOnLoopback) {
    const std::pair<const char*, bool> cases[] = {
        {"https://downloads.example.test/trevalk-beta/appcast.xml", true},
        {"https://203.0.113.5/feed.xml", true},
        {"http://127.0.0.1:8080/appcast.xml", true},
        {"http://127.1.2.3/appcast.xml", true},
        {"http://[::1]:9000/appcast.xml", true},
        {"http://localhost/appcast.xml", true},
        {"http://downloads.example.test/appcast.xml", false},
        {"http://10.0.0.1/appcast.xml", false},
        {"http://127.0.0.1.example.test/appcast.xml", false},
        {"ftp://downloads.example.test/appcast.xml", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(Platform::checkWebAddress(QUrl(address)).has_value(), allowed) << address;
}

TEST(WebAddress, SaysWhyPlainHttpIsRefused) {
    const auto refused = Platform::checkWebAddress(QUrl("http://downloads.example.test/a.xml"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().contains("loopback"));
}

TEST(WebAddress, RedirectsNeverLeaveHttpsNorGoToPlainHttpElsewhere) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // Loopback HTTP may move to HTTPS or to another loopback address, but HTTPS may not move to
    // any plain-HTTP address, loopback included.
    const Case cases[] = {
        {"https://downloads.example.test/a", "https://cdn.example.test/a", true},
        {"http://127.0.0.1:8080/a", "https://downloads.example.test/a", true},
        {"http://127.0.0.1:8080/a", "http://localhost:9000/a", true},
        {"https://downloads.example.test/a", "http://127.0.0.1:8080/a", false},
        {"https://downloads.example.test/a", "http://downloads.example.test/a", false},
        {"http://127.0.0.1:8080/a", "http://downloads.example.test/a", false},
        {"http://127.0.0.1:8080/a", "file:///etc/passwd", false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Platform::checkRedirect(QUrl(row.from), QUrl(row.to)).has_value(), row.allowed)
            << row.from << " -> " << row.to;
}

}  // namespace
