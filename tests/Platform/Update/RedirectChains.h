#pragma once

#include <QSslSocket>
#include <QUrl>
#include <memory>
#include <vector>

#include "HostileHttpServer.h"
#include "LocalHttpServer.h"

// Chains of redirects to a body, from a plain server on 127.0.0.1 and, where this machine can
// serve TLS, through an HTTPS one: each case starts at an address and either reaches the body or
// ends with a failure whose log line holds `logged`.
class RedirectChains {
public:
    struct Case {
        const char* name;
        QUrl start;
        const char* logged;  // nullptr: the body is reached
    };
    // The number of redirects the transfers follow.
    static constexpr int most = 10;

    explicit RedirectChains(const QByteArray& body) {
        plain_.respond("/body", {200, body});
        plain_.respond("/after-https", {200, body});
        chain("/three", 3, "/body", "HTTP/1.1");
        chain("/old-three", 3, "/body", "HTTP/1.0");
        chain("/most", most, "/body", "HTTP/1.1");
        chain("/past", most + 1, "/body", "HTTP/1.1");
        redirect("/loop-a", plain_.url("/loop-b").toEncoded());
        redirect("/loop-b", plain_.url("/loop-a").toEncoded());
        redirect("/away", "http://downloads.example.test/body");
        if (!QSslSocket::supportsSsl()) return;
        secure_ = std::make_unique<HostileHttpServer>(true);
        secure_->trickle("/body", body, std::chrono::milliseconds(0));
        secure_->redirect("/up", secure_->url("/body").toEncoded());
        secure_->redirect("/down", plain_.url("/after-https").toEncoded());
        redirect("/to-https", secure_->url("/up").toEncoded());
        redirect("/to-https-and-back", secure_->url("/down").toEncoded());
    }

    std::vector<Case> cases() const {
        std::vector<Case> all = {
            {"three hops on loopback HTTP", plain_.url("/three-1"), nullptr},
            {"three hops on loopback HTTP/1.0", plain_.url("/old-three-1"), nullptr},
            {"the most hops", plain_.url("/most-1"), nullptr},
            {"one hop more", plain_.url("/past-1"), "too many redirects"},
            {"a loop", plain_.url("/loop-a"), "too many redirects"},
            {"to plain HTTP elsewhere", plain_.url("/away"), "redirects to a refused address"},
        };
        if (secure_) {
            all.push_back({"loopback HTTP, then HTTPS twice", plain_.url("/to-https"), nullptr});
            all.push_back({"loopback HTTP, HTTPS, then loopback HTTP",
                           plain_.url("/to-https-and-back"), "redirects to a refused address"});
        }
        return all;
    }

    // Whether anything asked for the plain body after HTTPS had been reached.
    bool plainAskedAfterHttps() const {
        for (const auto& request : plain_.requests())
            if (request.path == "/after-https") return true;
        return false;
    }

private:
    // "<prefix>-1" redirects to "<prefix>-2" and so on, the last one to `target`, each by a
    // path relative to the hop before.
    void chain(const QByteArray& prefix, int hops, const QByteArray& target,
               const QByteArray& protocol) {
        for (int hop = 1; hop <= hops; ++hop) {
            const QByteArray next =
                hop == hops ? target : prefix + "-" + QByteArray::number(hop + 1);
            redirect(prefix + "-" + QByteArray::number(hop), next, protocol);
        }
    }
    void redirect(const QByteArray& path, const QByteArray& location,
                  const QByteArray& protocol = "HTTP/1.1") {
        plain_.respond(path, {302, "", {{"Location", location}}, protocol});
    }

    LocalHttpServer plain_;
    std::unique_ptr<HostileHttpServer> secure_;
};
