#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "base/Controls.h"

namespace velmora::theme {

// The design canvas every screen is laid out on, in units; the stage scales it to the screen.
inline constexpr int kCanvasWidth = 1366;
inline constexpr int kCanvasHeight = 768;
inline constexpr int kGrid = 8;
inline constexpr int kMargin = 24;
inline constexpr int kMinHit = 48;  // touch screens: nothing smaller answers a finger
inline constexpr qreal kPanelRadius = 12;
inline constexpr qreal kControlRadius = 8;
inline constexpr qreal kDisabledOpacity = 0.4;
inline constexpr qreal kPressInset = 2;
// Between a list column's edge and its text, for headings and cells alike.
inline constexpr int kCellPadding = 12;

// Palette. Text colours keep at least 4.5 : 1 against the fills they sit on.
inline QColor backgroundDeep() {
    return QColor(0x0B, 0x14, 0x26);
}
inline QColor backgroundLight() {
    return QColor(0x16, 0x26, 0x4A);
}
inline QColor panelFill() {
    return QColor(0x15, 0x22, 0x3F);
}
inline QColor panelBorder() {
    return QColor(0x2C, 0x3E, 0x66);
}
inline QColor fieldFill() {
    return QColor(0x0E, 0x18, 0x30);
}
inline QColor textPrimary() {
    return QColor(0xF5, 0xF7, 0xFA);
}
inline QColor textSecondary() {
    return QColor(0xA9, 0xB4, 0xCC);
}
inline QColor gold() {
    return QColor(0xF5, 0xB7, 0x00);
}
inline QColor onGold() {
    return QColor(0x1A, 0x13, 0x00);
}
inline QColor positive() {
    return QColor(0x22, 0xC5, 0x5E);
}
inline QColor warning() {
    return QColor(0xF5, 0x9E, 0x0B);
}
inline QColor error() {
    return QColor(0xEF, 0x44, 0x44);
}
// The clock's last seconds and the red horses: a red of their own, apart from refusals.
inline QColor closingRed() {
    return QColor(0xFA, 0x2A, 0x05);
}
inline QColor information() {
    return QColor(0x38, 0xBD, 0xF8);
}

// The colour of a message by what it means; plain text keeps the colour it is given.
inline QColor messageColour(MessageTone tone, const QColor& plain) {
    switch (tone) {
        case MessageTone::Info:
            return information();
        case MessageTone::Positive:
            return positive();
        case MessageTone::Warning:
            return warning();
        case MessageTone::Error:
            return error();
        case MessageTone::Plain:
            break;
    }
    return plain;
}

// Type sizes on the canvas.
inline constexpr int kBodySize = 18;
inline constexpr int kLabelSize = 16;
inline constexpr int kTitleSize = 24;
inline constexpr int kFigureSize = 32;

// Interface text: Inter, falling back to the metric-compatible sans of the system.
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// Figures that must read from two metres: Bebas Neue, or Inter bold when it is missing.
QFont figureFont(int pixelSize);

// The style sheet for proxied widgets (line edits, lists), in canvas units.
QString widgetStyleSheet();

}  // namespace velmora::theme
