/*
 * Draws a labelled switch whose state stays in the Toggle; the item itself stores just the label.
 * A change of the Toggle schedules a repaint, and paint asks isOn afresh, so there is no second
 * copy of the state to keep in step. The track is computed first, and the knob and tick are placed
 * from it.
 */
#include "ui/ToggleItem.h"

#include <QPainter>
#include <QPainterPath>

#include "base/Controls.h"
#include "ui/Theme.h"

namespace velmora {

ToggleItem::ToggleItem(Toggle* toggle, QString label, const QSizeF& size, QGraphicsItem* parent)
    : ControlItem(toggle, size, parent), m_label(std::move(label)) {
    // A null toggle is not connected and reads as off. With this as context, the connection ends
    // with the item.
    if (toggle)
        connect(toggle, &Toggle::onChanged, this, [this] { update(); });
}

bool ToggleItem::isOn() const {
    auto* toggle = qobject_cast<Toggle*>(action());
    return toggle && toggle->isOn();
}

void ToggleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const bool on = isOn();
    const qreal h = 32;
    const qreal w = 56;
    QRectF track(0, (size().height() - h) / 2, w, h);
    if (isPressed())
        track.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                     -theme::kPressInset);
    // Taken after the inset: 16 at rest, 14 pressed, so the ends stay half circles.
    const qreal r = track.height() / 2;
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(isPressed() ? theme::positive().darker(125) : theme::positive());
    } else {
        painter->setPen(QPen(theme::textSecondary(), 2));
        painter->setBrush(isPressed() ? theme::fieldFill().darker(130) : theme::fieldFill());
    }
    painter->drawRoundedRect(track, r, r);

    const qreal knobSize = track.height() - 8;
    // At rest the knob is 24 wide and starts at x 28 when on (56 - 4 - 24) and at 4 when off.
    const QRectF knob(on ? track.right() - 4 - knobSize : track.left() + 4, track.top() + 4,
                      knobSize, knobSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? theme::textPrimary() : theme::textSecondary());
    painter->drawEllipse(knob);
    if (on) {
        QPainterPath tick;
        tick.moveTo(knob.left() + knobSize * 0.28, knob.top() + knobSize * 0.52);
        tick.lineTo(knob.left() + knobSize * 0.44, knob.top() + knobSize * 0.68);
        tick.lineTo(knob.left() + knobSize * 0.74, knob.top() + knobSize * 0.34);
        painter->setPen(
            QPen(theme::positive().darker(130), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }

    painter->setPen(on ? theme::textPrimary() : theme::textSecondary());
    painter->setFont(theme::uiFont(theme::kBodySize, on ? QFont::DemiBold : QFont::Normal));
    // Measured from w, not the track, so the label stays at x 72 when a press shrinks the track.
    const QRectF text(w + 16, 0, size().width() - w - 16, size().height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

}  // namespace velmora
