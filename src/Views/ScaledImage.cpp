#include "Views/ScaledImage.h"

#include <QMouseEvent>
#include <QPainter>

#include "Platform/Bundle/Bundle.h"

QPixmap packagedImage(const QString& name) {
    const auto path = Platform::Bundle::main().pathForResource(name, "png");
    return path ? QPixmap(*path) : QPixmap();
}

ScaledImage::ScaledImage(QPixmap image, Sizing sizing, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), sizing_(sizing) {
    if (sizing_ == Sizing::fitWidth) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

QSize ScaledImage::naturalSize() const {
    return image_.isNull() ? QSize(0, 0) : image_.size() / 2;
}

QSize ScaledImage::sizeHint() const {
    return naturalSize();
}

int ScaledImage::heightForWidth(int width) const {
    if (image_.isNull() || image_.width() == 0) return 0;
    return qRound(double(width) * image_.height() / image_.width());
}

QRect ScaledImage::imageRect() const {
    if (image_.isNull()) return {};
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
    if (event->button() == Qt::LeftButton && imageRect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
