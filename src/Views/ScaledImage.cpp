/*
 * Loads bundled PNGs and draws a pixmap scaled to fit inside the widget, centred, with its aspect
 * ratio kept. Clickability is stored as the focus policy, and both mouse releases and key presses
 * go through imageRect or click to emit clicked.
 */
#include "Views/ScaledImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "Platform/Bundle/Bundle.h"
#include "Views/ViewAccessibility.h"

QPixmap packagedImage(const QString& name) {
    const auto path = Platform::Bundle::main().pathForResource(name, "png");
    return path ? QPixmap(*path) : QPixmap();
}

ScaledImage::ScaledImage(QPixmap image, Sizing sizing, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), sizing_(sizing) {
    installViewAccessibility();
    if (sizing_ == Sizing::fitWidth) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

void ScaledImage::setClickable(bool clickable) {
    // The focus policy is the only record of clickability; isClickable reads it back.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QSize ScaledImage::naturalSize() const {
    // Half the pixel size: a 200×100 pixel image asks for 100×50.
    return image_.isNull() ? QSize(0, 0) : image_.size() / 2;
}

QSize ScaledImage::sizeHint() const {
    return naturalSize();
}

int ScaledImage::heightForWidth(int width) const {
    // A null or zero-width image gets no height, which also avoids a division by zero.
    if (image_.isNull() || image_.width() == 0) return 0;
    // Keeps the ratio: a width of 300 for a 200×100 image gives 150.
    return qRound(double(width) * image_.height() / image_.width());
}

QRect ScaledImage::imageRect() const {
    if (image_.isNull()) return {};
    // For example, a 200×100 image in a 300×300 widget fits as 300×150 and is placed at (0, 75).
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void ScaledImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRect(), image_);
}

void ScaledImage::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the drawn image counts; the base handler still runs in
    // every case.
    if (isClickable() && event->button() == Qt::LeftButton &&
        imageRect().contains(event->position().toPoint()))
        click();
    QWidget::mouseReleaseEvent(event);
}

void ScaledImage::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Only with no modifiers, so combinations such as Shift+Space fall through to the base
    // handler.
    if (isClickable() && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
