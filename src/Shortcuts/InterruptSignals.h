#pragma once

#include <atomic>
#include <stop_token>
#include <thread>

namespace Platform::Shortcuts {

// Turns SIGINT, SIGTERM and SIGHUP (the terminal closed) into a stop request, so that an
// interrupted run cancels its action through the action's stop token and still saves the
// desktop. Made at the start of main, before any other thread: it blocks the three signals in
// the calling thread, and so in every thread started after it, and takes them on a thread of
// its own.
class InterruptSignals {
public:
    InterruptSignals();
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // Requested by the first of the signals.
    std::stop_token token() const { return stop_.get_token(); }
    // The signal that arrived first; 0 while none did.
    int received() const { return received_.load(); }
    // The usual exit status after a signal: 128 + its number (130, 143, 129).
    static int exitStatus(int signal) { return 128 + signal; }

private:
    std::stop_source stop_;
    std::atomic<int> received_{0};
    int signals_ = -1;  // signalfd of the three signals
    int wake_ = -1;     // eventfd that ends the watcher
    std::jthread watcher_;
};

}  // namespace Platform::Shortcuts
