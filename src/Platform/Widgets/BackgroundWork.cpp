#include "Platform/Widgets/BackgroundWork.h"

#include <QPointer>
#include <exception>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"
#include "Platform/Threads/AlternateSignalStack.h"

namespace Platform {

namespace {

Logger workLog() {
    return Logger(Bundle::main().bundleIdentifier().value_or(QString()), "BackgroundWork");
}

}  // namespace

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    // Each jthread asks its work to stop and joins; queued hand-backs to this object are
    // discarded with it.
    threads_.clear();
}

void BackgroundWork::start(Work work) {
    const auto slot = threads_.emplace(threads_.end());
    *slot = std::jthread([this, slot, work = std::move(work)](std::stop_token stop) {
        useAlternateSignalStack();
        std::function<void()> handBack;
        try {
            handBack = work(stop);
        } catch (const std::exception& error) {
            workLog().error("Background work failed: %s", error.what());
        } catch (...) {
            workLog().error("Background work failed");
        }
        QMetaObject::invokeMethod(
            this,
            [this, slot, handBack = std::move(handBack)] {
                // The worker has returned or is about to: joining is immediate.
                slot->join();
                const bool cancelled = slot->get_stop_token().stop_requested();
                threads_.erase(slot);
                // The hand-back may end this object's owner, and with it this object.
                const QPointer<BackgroundWork> alive(this);
                if (handBack && !cancelled) handBack();
                if (alive) emit finished();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::cancel() {
    for (std::jthread& thread : threads_) thread.request_stop();
}

}  // namespace Platform
