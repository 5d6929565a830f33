#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Calls a callback the first time a view appears on screen, and never again for that view; a
// newly built view starts over. Owned by the view.
class OnAppearOnce : public QObject {
    Q_OBJECT
public:
    static OnAppearOnce* install(QWidget* view, std::function<void()> callback);

    bool performed() const { return performed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OnAppearOnce(QWidget* view, std::function<void()> callback);

    bool performed_ = false;
    std::function<void()> callback_;
};
