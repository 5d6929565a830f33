#pragma once

#include <QObject>
#include <functional>
#include <list>
#include <stop_token>
#include <thread>

namespace Platform {

// Runs work on worker threads for an object of the main thread and hands each outcome back to
// that thread with a queued call. Work that is asked to stop hands nothing back. Destroying it
// asks the running work to stop and waits for it.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    // The work runs on a worker; the function it returns runs afterwards on this object's thread.
    using Work = std::function<std::function<void()>(std::stop_token)>;

    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override;

    // Starts one piece of work on a new worker thread. Work that throws hands nothing back,
    // but `finished` is still emitted.
    void start(Work work);

    // The same for work with a result: `done` gets it on this object's thread.
    template <class R>
    void start(std::function<R(std::stop_token)> work, std::function<void(R)> done) {
        start([work = std::move(work), done = std::move(done)](std::stop_token stop) {
            return std::function<void()>(
                [result = work(stop), done]() mutable { done(std::move(result)); });
        });
    }

    // Asks the running work to stop, without waiting: it hands nothing back, and `finished` is
    // emitted for each piece once it has returned.
    void cancel();

    // How many pieces of work have not yet handed their outcome back.
    int runningCount() const { return int(threads_.size()); }

signals:
    // After each piece of work has handed its outcome back (or failed).
    void finished();

private:
    std::list<std::jthread> threads_;
};

}  // namespace Platform
