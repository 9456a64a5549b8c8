/*
 * Draws a text button in a lit or an unlit look, raised or pressed, and repaints it when the state
 * behind that look changes. The base class handles presses and turns on a device-coordinate cache,
 * so paint() runs again only after update() or a change of size or scale. That is why the signal
 * connections and the setters here call update(). On a repaint, isLit() applies the lit rule to
 * the action, and paintLook() draws the result together with the pressed state.
 */
#include "ui/ButtonItem.h"

#include <QPainter>

#include "base/Controls.h"
#include "ui/Theme.h"

namespace velmora {

ButtonItem::ButtonItem(Action* action, QString text, const QSizeF& size, Kind kind,
                       QGraphicsItem* parent)
    : ControlItem(action, size, parent), m_text(std::move(text)), m_kind(kind) {
    if (auto* toggle = qobject_cast<Toggle*>(action))
        connect(toggle, &Toggle::onChanged, this, [this] { update(); });
    // The base class fades the opacity on this signal, which does not redraw the cached pixels; a
    // button lit while armed needs a fresh look as well.
    if (action)
        connect(action, &Action::armedChanged, this, [this] { update(); });
}

void ButtonItem::setText(const QString& text) {
    if (text != m_text) {
        m_text = text;
        update();
    }
}

namespace {
// How far the lit glow reaches beyond the face: three outlines 1.5 apart, a 2-unit pen.
constexpr qreal kGlowReach = 3 * 1.5 + 1 + 1;
}  // namespace

// The face is inset by 1, the widest outline lies 4.5 outside it and half the pen adds 1, so the
// glow ends 4.5 units beyond visualRect(), within the 6.5 reserved.
QRectF ButtonItem::boundingRect() const {
    // The glow must lie inside the item, or a repaint leaves its old pixels behind.
    return hitRect().united(
        visualRect().adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
}

void ButtonItem::setLitRule(LitRule rule) {
    if (rule != m_litRule) {
        m_litRule = rule;
        update();
    }
}

bool ButtonItem::isLit() const {
    auto* toggle = qobject_cast<Toggle*>(action());
    switch (m_litRule) {
        case LitRule::WhileArmed:
            return isArmed();
        case LitRule::WhileArmedAndOn:
            // A plain action has no on state, so being armed is enough for it.
            return isArmed() && (!toggle || toggle->isOn());
        case LitRule::Default:
            break;
    }
    return toggle ? toggle->isOn() : isArmed();
}

void ButtonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const bool lit = isLit();
    const bool down = isPressed();
    // The glow's outlines and the gradient go into the item's cache once per state and size.
    paintLook(painter, lit, down);
}

void ButtonItem::paintLook(QPainter* painter, bool lit, bool down) const {
    painter->setRenderHint(QPainter::Antialiasing);
    // Half of the 2-unit outline falls outside the face, and this inset keeps it within
    // visualRect().
    QRectF face = visualRect().adjusted(1, 1, -1, -1);
    if (down)
        face.adjust(theme::kPressInset, theme::kPressInset, -theme::kPressInset,
                    -theme::kPressInset);

    const QColor accent = m_kind == Kind::Main ? theme::gold() : theme::information();
    const QColor ink = m_kind == Kind::Main ? theme::onGold() : theme::backgroundDeep();

    if (lit) {
        if (!down) {
            // Glow: a few widening, fading outlines.
            for (int i = 3; i >= 1; --i) {
                QColor glow = accent;
                // From the outermost outline inwards the opacity is 0.1, 0.2 and 0.3, so the glow
                // fades with distance.
                glow.setAlphaF(0.10 * (4 - i));
                painter->setPen(QPen(glow, 2));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(face.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5),
                                         theme::kControlRadius + i, theme::kControlRadius + i);
            }
        }
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        const QColor top = down ? accent.darker(125) : accent.lighter(110);
        const QColor bottom = down ? accent.darker(140) : accent.darker(108);
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);
        painter->setPen(ink);
    } else {
        painter->setPen(QPen(theme::textSecondary(), 2));
        painter->setBrush(down ? theme::panelFill().darker(130) : theme::panelFill());
        painter->drawRoundedRect(face, theme::kControlRadius, theme::kControlRadius);
        painter->setPen(theme::textSecondary());
    }
    painter->setFont(theme::uiFont(theme::kBodySize, QFont::Bold));
    painter->drawText(face, Qt::AlignCenter, m_text);
}

}  // namespace velmora
