#pragma once

#include <QGraphicsObject>

namespace velmora {

class Action;

// The root item of one screen's view: covers the canvas, draws the stage background, and holds
// every item of the screen as a child, so a screen is swapped in and out as one item.
class ScreenView : public QGraphicsObject {
    Q_OBJECT
public:
    explicit ScreenView(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Called each time the screen is shown.
    virtual void shown() {}

protected:
    // A screen put away gives up its items' cached looks: they are drawn again when it comes back.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // The minimise and close buttons at the top-right corner of the canvas.
    void addWindowButtons(Action& minimise, Action& close);
};

}  // namespace velmora
