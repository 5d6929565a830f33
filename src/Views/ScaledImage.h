#pragma once

#include <QPixmap>
#include <QWidget>

// A packaged image ("name.png" under the main bundle's resources); a null pixmap when missing.
// Packaged images are drawn at twice their size in points.
QPixmap packagedImage(const QString& name);

// Shows an image scaled with its aspect ratio kept, centred in the widget. Its natural size is
// the image's size in points; as "fit width" it takes the width it is given and the height
// that matches. Clicking the image (not the space beside it) emits `clicked`; a clickable image
// is also a stop of Tab (its window outlines the focus) and Enter or Space clicks it.
class ScaledImage : public QWidget {
    Q_OBJECT
public:
    enum class Sizing { natural, fitWidth };

    explicit ScaledImage(QPixmap image, Sizing sizing = Sizing::natural, QWidget* parent = nullptr);

    const QPixmap& image() const { return image_; }
    // The image's size in points (half its pixels).
    QSize naturalSize() const;
    // The rectangle the image is drawn in.
    QRect imageRect() const;

    // Whether the image acts on clicks; assistive technology meets it as a link then, and as a
    // picture otherwise.
    void setClickable(bool clickable);
    bool isClickable() const { return focusPolicy() != Qt::NoFocus; }
    void click() { emit clicked(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return sizing_ == Sizing::fitWidth; }
    int heightForWidth(int width) const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap image_;
    Sizing sizing_;
};
