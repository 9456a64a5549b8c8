/*
 * Shows a text that is either set directly or follows a bound value, and draws it wrapped or on
 * one elided line. The drawing is cached, so the setters request a repaint when they change the
 * look. The colour is looked up at paint time, which lets it follow the bound value's tone.
 */
#include "ui/LabelItem.h"

#include <QFontMetricsF>
#include <QPainter>

#include "base/Controls.h"
#include "ui/Theme.h"

namespace velmora {

LabelItem::LabelItem(const QRectF& rect, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_rect(rect), m_font(font), m_color(color), m_alignment(alignment) {
    // Presses pass through the label to whatever lies beneath it.
    setAcceptedMouseButtons(Qt::NoButton);
    // Laying out a text costs far more than blitting it, and a label changes only with its text.
    setCacheMode(DeviceCoordinateCache);
}

void LabelItem::bind(TextValue* value) {
    // Without this the label would keep taking texts from the value it followed before.
    if (m_value)
        disconnect(m_value, nullptr, this, nullptr);
    m_value = value;
    // Unbinding leaves the last text in place.
    if (!value)
        return;
    connect(value, &TextValue::textChanged, this, [this](const QString& text) {
        setText(text);
        update();  // the meaning may change with the same text
    });
    // The signal reports only later changes, so the current text is fetched once here.
    setText(value->text());
}

// On a bound label, a text set here lasts only until the value next reports a change.
void LabelItem::setText(const QString& text) {
    if (text != m_text) {
        m_text = text;
        update();
    }
}

void LabelItem::setColourByMeaning(bool byMeaning) {
    m_byMeaning = byMeaning;
    update();
}

QColor LabelItem::color() const {
    if (m_byMeaning && m_value)
        return theme::messageColour(m_value->tone(), m_color);
    return m_color;
}

void LabelItem::setColor(const QColor& color) {
    m_color = color;
    update();
}

void LabelItem::setFont(const QFont& font) {
    m_font = font;
    update();
}

void LabelItem::setWordWrap(bool wrap) {
    m_wrap = wrap;
    update();
}

void LabelItem::setRect(const QRectF& rect) {
    // The scene must learn of the change while boundingRect() still returns the old rectangle, so
    // this comes before the assignment.
    prepareGeometryChange();
    m_rect = rect;
}

void LabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_text.isEmpty())
        return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(color());
    if (m_wrap) {
        painter->drawText(m_rect, int(m_alignment) | Qt::TextWordWrap, m_text);
        return;
    }
    const QFontMetricsF metrics(m_font);
    painter->drawText(m_rect, int(m_alignment) | Qt::TextSingleLine,
                      metrics.elidedText(m_text, Qt::ElideRight, m_rect.width()));
}

LabelItem* addCaption(QGraphicsItem* parent, const QRectF& rect, const QString& text, int pixelSize,
                      Qt::Alignment alignment) {
    // The parent item owns the label; without a parent, the caller does.
    auto* label = new LabelItem(rect, theme::uiFont(pixelSize, QFont::Bold), theme::textSecondary(),
                                alignment, parent);
    label->setText(text);
    return label;
}

}  // namespace velmora
