/*
 * Drives the button through one action: a click calls run, which disables the button, starts the
 * spinner, calls the first part and hands the work to BackgroundWork. BackgroundWork's finished
 * signal switches the button back and emits actionFinished. While the action runs, paintEvent
 * swaps the title for a spinning arc.
 */
#include "Platform/Widgets/AsyncButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace Platform {

AsyncButton::AsyncButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent), background_(new BackgroundWork(this)) {
    spinner_.setInterval(40);
    connect(&spinner_, &QTimer::timeout, this, [this] {
        // 30 degrees every 40 ms gives one full turn in 480 ms.
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        update();
    });
    connect(this, &QPushButton::clicked, this, &AsyncButton::run);
    connect(background_, &BackgroundWork::finished, this, [this] {
        setRunning(false);
        emit actionFinished();
    });
}

void AsyncButton::setButtonStyle(ButtonStyle style, const QColor& accent) {
    Platform::setButtonStyle(this, style, accent);
}

void AsyncButton::run() {
    // With no action set, a click does nothing.
    if (running_ || !work_) return;
    setRunning(true);
    if (begin_) begin_();
    background_->start(work_);
    emit actionStarted();
}

void AsyncButton::setRunning(bool running) {
    running_ = running;
    setEnabled(!running);
    if (running)
        spinner_.start();
    else
        spinner_.stop();
    update();
}

void AsyncButton::paintEvent(QPaintEvent* event) {
    if (!running_) {
        QPushButton::paintEvent(event);
        return;
    }
    // The button's face without its title, and a spinning arc where the title was.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    // A button 30 px high gets a 16 px circle, and one 14 px high gets the 8 px floor.
    const int diameter = qMax(8, qMin(16, height() - 10));
    const QRectF circle(QPointF(width() / 2.0 - diameter / 2.0, height() / 2.0 - diameter / 2.0),
                        QSizeF(diameter, diameter));
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette().color(QPalette::ButtonText);
    ink.setAlphaF(0.35f);
    painter.setPen(QPen(ink, 2));
    painter.drawEllipse(circle);
    ink.setAlphaF(1.0f);
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree and run counterclockwise, so the negated angle turns
    // the quarter arc clockwise.
    painter.drawArc(circle, -spinnerAngle_ * 16, 90 * 16);
}

}  // namespace Platform
