#pragma once

#include <QGraphicsObject>
#include <QPointer>

namespace velmora {

class LabelItem;
class TextValue;

// The printer's notice of a game screen: an outlined printer icon and the notice in the warning
// colour, on a panel of its own; hidden while there is nothing to say.
class PrinterNoticeItem : public QGraphicsObject {
    Q_OBJECT
public:
    PrinterNoticeItem(TextValue& notice, const QSizeF& size, QGraphicsItem* parent = nullptr);

    QString text() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    QPointer<TextValue> m_notice;
    QSizeF m_size;
    LabelItem* m_text = nullptr;
};

}  // namespace velmora
