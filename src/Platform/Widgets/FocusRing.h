#pragma once

#include <QPointer>
#include <QWidget>

namespace Platform {

// Draws a clear outline around whichever control inside a window has the keyboard focus:
// 2 pixels wide, just outside the control, in the highlight colour made to stand out from the
// surface around it. The styles' own focus marks are a dotted line or a one-pixel frame, and
// none at all on a default button.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Outlines the focus inside `scope` (a window's content).
    static void install(QWidget* scope);

    static constexpr int lineWidth = 2;
    // Between the control and its outline.
    static constexpr int gap = 1;
    // Against the surface: well above the 3:1 an outline needs, so it also stands out from the
    // lighter or darker faces of the controls it passes.
    static constexpr double surfaceContrast = 7.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* scope);
    void follow(QWidget* focused);
    void place();
    void watchAncestors(bool watch);

    QPointer<QWidget> scope_;
    QPointer<QWidget> target_;
};

}  // namespace Platform
