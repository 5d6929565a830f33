#pragma once

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stop_token>

#include "Platform/Widgets/BackgroundWork.h"
#include "Platform/Widgets/ButtonStyle.h"

namespace Platform {

// A button whose action takes a while: a click runs the action's first part on the main
// thread, its work on a worker thread and its last part back on the main thread with the
// work's result. While the action runs the button is disabled, takes no clicks and shows a
// spinning progress indicator in place of its title. Destroying the button asks running work
// to stop and waits for it; its last part then does not run.
class AsyncButton : public QPushButton {
    Q_OBJECT
public:
    explicit AsyncButton(const QString& title = {}, QWidget* parent = nullptr);

    template <class R>
    void setAction(std::function<void()> begin, std::function<R(std::stop_token)> work,
                   std::function<void(R)> end) {
        begin_ = std::move(begin);
        work_ = [work = std::move(work), end = std::move(end)](std::stop_token stop) {
            return std::function<void()>(
                [result = work(stop), end]() mutable { end(std::move(result)); });
        };
    }

    void setButtonStyle(ButtonStyle style, const QColor& accent = QColor());

    bool isRunning() const { return running_; }

    // Asks running work to stop; its last part then does not run. The button takes clicks
    // again once the work has returned.
    void cancel() { background_->cancel(); }

signals:
    // The action's first part has run and its work has started.
    void actionStarted();
    // The action's last part has run (or its work failed) and the button takes clicks again.
    void actionFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void run();
    void setRunning(bool running);

    std::function<void()> begin_;
    BackgroundWork::Work work_;
    BackgroundWork* background_;
    bool running_ = false;
    int spinnerAngle_ = 0;
    QTimer spinner_;
};

}  // namespace Platform
