/*
 * Draws a ring around whichever widget inside a scope has focus. The application's focusChanged
 * signal calls follow, which picks the target, moves the ring into the target's window and watches
 * the target's ancestors. Their moves, resizes, shows and hides call place, which fits the ring
 * around the visible part of the target. paintEvent draws it in a colour that stands out from the
 * surface beneath.
 */
#include "Platform/Widgets/FocusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "Platform/Widgets/ColorContrast.h"
#include "Platform/Widgets/Surface.h"

namespace Platform {

namespace {

// The part of the widget that is on screen, in its window's coordinates: scroll areas it sits
// in cut it to what they show.
QRect visibleRect(const QWidget* widget) {
    QRect visible(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget* each = widget->parentWidget(); each && !each->isWindow();
         each = each->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(each->parentWidget());
        // Only a scroll area's viewport cuts the rectangle, as it is the part of the area that
        // shows its content.
        if (area && area->viewport() == each)
            visible &= QRect(each->mapTo(widget->window(), QPoint(0, 0)), each->size());
    }
    return visible;
}

}  // namespace

void FocusRing::install(QWidget* scope) {
    // The ring is owned by scope as its parent until follow moves it into a window.
    new FocusRing(scope);
}

FocusRing::FocusRing(QWidget* scope) : QWidget(scope), scope_(scope) {
    setObjectName("focusRing");
    // Clicks pass through the ring to the control beneath, and the ring never takes focus itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused) {
    // Filters come off the old target's ancestors before target_ changes.
    watchAncestors(false);
    target_ = focused && scope_ && scope_->isAncestorOf(focused) ? focused : nullptr;
    if (!target_) {
        hide();
        return;
    }
    // Drawn in the window above everything, so no neighbour covers it and no parent cuts it.
    if (parentWidget() != target_->window()) setParent(target_->window());
    watchAncestors(true);
    place();
}

void FocusRing::watchAncestors(bool watch) {
    if (!target_) return;
    // The window itself is not watched, since moving it leaves window coordinates unchanged.
    for (QWidget* each = target_; each && !each->isWindow(); each = each->parentWidget()) {
        if (watch)
            each->installEventFilter(this);
        else
            each->removeEventFilter(this);
    }
}

bool FocusRing::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
    }
    return false;
}

void FocusRing::place() {
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    const QRect visible = visibleRect(target_);
    if (visible.isEmpty()) {
        hide();
        return;
    }
    // Outside the control where the window has room, else just inside the window's edge.
    const int reach = gap + lineWidth;
    // If gap + lineWidth were 4, a control at (10,10) sized 50×20 would get a ring at (6,6) sized
    // 58×28, then cut to the window.
    setGeometry(visible.adjusted(-reach, -reach, reach, reach) & parentWidget()->rect());
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (!target_) return;
    const QColor surface =
        surfaceColor(target_->parentWidget() ? target_->parentWidget() : target_.data());
    const QColor ink =
        contrastingColor(palette().color(QPalette::Highlight), surface, surfaceContrast);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, lineWidth));
    painter.setBrush(Qt::NoBrush);
    const double half = lineWidth / 2.0;
    // The pen straddles the path, so insetting by half its width keeps the stroke inside the
    // ring's rectangle.
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 4, 4);
}

}  // namespace Platform
