#pragma once

#include <QColor>
#include <QPalette>

namespace TestSupport {

// The dark palette the shell's pictures and theme tests use: a dark window with light text.
inline QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 42));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(48, 48, 50));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(60, 60, 62));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(10, 110, 220));
    palette.setColor(QPalette::Link, QColor(90, 160, 255));
    return palette;
}

}  // namespace TestSupport
