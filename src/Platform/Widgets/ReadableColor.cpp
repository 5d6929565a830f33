#include "Platform/Widgets/ReadableColor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "Platform/Widgets/ColorContrast.h"
#include "Platform/Widgets/Surface.h"

namespace Platform {

namespace {

class ReadableColorKeeper : public QObject {
public:
    ReadableColorKeeper(QWidget* widget, QPalette::ColorRole role, ColorChoice choose)
        : QObject(widget), widget_(widget), role_(role), choose_(std::move(choose)) {
        widget->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == widget_ &&
            (type == QEvent::Show || type == QEvent::PaletteChange || type == QEvent::ParentChange))
            apply();
        return false;
    }

private:
    void apply() {
        const QWidget* parent = widget_->parentWidget();
        const QPalette inherited = parent ? parent->palette() : QApplication::palette(widget_);
        const QColor color = choose_(inherited, surfaceColor(widget_));
        // Setting the colour changes the palette once more; the same choice then ends it.
        if (!color.isValid() || widget_->palette().color(role_) == color) return;
        QPalette palette = widget_->palette();
        palette.setColor(role_, color);
        widget_->setPalette(palette);
    }

    QWidget* widget_;
    QPalette::ColorRole role_;
    ColorChoice choose_;
};

}  // namespace

void keepReadable(QWidget* widget, QPalette::ColorRole role, ColorChoice choose) {
    new ReadableColorKeeper(widget, role, std::move(choose));
}

QColor secondaryTextColor(const QPalette& inherited, const QColor& surface) {
    const QColor text = inherited.color(QPalette::WindowText);
    // Dimmed to 60 % where that stays readable, less where it would not, and not at all where
    // the text itself only just stands out; never brighter than the main text.
    for (double opacity = 0.6; opacity < 1.0; opacity += 0.05) {
        const QColor dimmed = blended(text, surface, opacity);
        if (contrastRatio(dimmed, surface) >= textContrastTarget) return dimmed;
    }
    return blended(text, surface, 1.0);
}

QColor linkColor(const QPalette& inherited, const QColor& surface) {
    return contrastingColor(inherited.color(QPalette::Link), surface, textContrastTarget);
}

}  // namespace Platform
