/*
 * Watches a view's Show events through an event filter whose parent is the view, so it is
 * destroyed along with the view. performed_ limits the callback to one call, whether it runs in
 * the constructor for an already visible view or at the first Show.
 */
#include "Views/OnAppearOnce.h"

#include <QEvent>
#include <QWidget>

OnAppearOnce* OnAppearOnce::install(QWidget* view, std::function<void()> callback) {
    return new OnAppearOnce(view, std::move(callback));
}

OnAppearOnce::OnAppearOnce(QWidget* view, std::function<void()> callback)
    : QObject(view), callback_(std::move(callback)) {
    view->installEventFilter(this);
    // Already on screen: that is its appearance.
    if (view->isVisible()) {
        performed_ = true;
        if (callback_) callback_();
    }
}

bool OnAppearOnce::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == parent() && !performed_) {
        performed_ = true;
        if (callback_) callback_();
    }
    return QObject::eventFilter(watched, event);
}
