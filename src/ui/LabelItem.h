#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPointer>
#include <QString>

#include "ui/Theme.h"

namespace velmora {

class TextValue;

// A line or box of text at a fixed rectangle of the canvas, either fixed or following a model's
// TextValue. Text that does not fit is elided (single line) or wrapped (word wrap on).
class LabelItem : public QGraphicsObject {
    Q_OBJECT
public:
    LabelItem(const QRectF& rect, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
              QGraphicsItem* parent = nullptr);

    void bind(TextValue* value);
    // A message line: the colour follows the bound text's meaning (error, positive, warning,
    // information); plain text keeps the label's own colour.
    void setColourByMeaning(bool byMeaning);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    // The colour the text is drawn in now.
    QColor color() const;
    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setWordWrap(bool wrap);
    void setRect(const QRectF& rect);
    QRectF rect() const { return m_rect; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment;
    bool m_wrap = false;
    bool m_byMeaning = false;
    QString m_text;
    QPointer<TextValue> m_value;
};

// A fixed caption in bold secondary text over a figure or a group ("BALANCE", "RECENT DRAWS").
LabelItem* addCaption(QGraphicsItem* parent, const QRectF& rect, const QString& text,
                      int pixelSize = theme::kLabelSize,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace velmora
