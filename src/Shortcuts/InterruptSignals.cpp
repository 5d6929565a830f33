/*
 * Blocks SIGINT, SIGTERM and SIGHUP and reads them from a signalfd on a watcher thread, which
 * records the first signal's number and requests stop on the shared stop source. An eventfd lets
 * the destructor wake the watcher, join it and only then close both descriptors. When either
 * descriptor cannot be made, the signals are unblocked again and no thread starts.
 */
#include "Shortcuts/InterruptSignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace Platform::Shortcuts {

InterruptSignals::InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || wake_ < 0) {
        // Without a watcher the signals keep their usual effect.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    watcher_ = std::jthread([this] {
        pollfd watched[] = {{signals_, POLLIN, 0}, {wake_, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
            if (watched[1].revents) return;
            signalfd_siginfo info{};
            if (!(watched[0].revents & POLLIN) ||
                ::read(signals_, &info, sizeof info) != ssize_t(sizeof info))
                continue;
            int none = 0;
            // The exchange succeeds only while received_ is 0, so a SIGTERM after a SIGINT leaves
            // 2 in place and the exit status stays 130.
            received_.compare_exchange_strong(none, int(info.ssi_signo));
            stop_.request_stop();
        }
    });
}

InterruptSignals::~InterruptSignals() {
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    if (signals_ >= 0) ::close(signals_);
    if (wake_ >= 0) ::close(wake_);
}

}  // namespace Platform::Shortcuts
