#pragma once

#include <QGraphicsObject>
#include <QPointer>

namespace velmora {

class Visibility;

// The one panel style of the product: rounded rectangle (radius 12), a shade above the background,
// a 1-unit border and a soft shadow. Every popup, page and box is one of these. A modal panel also
// dims the canvas behind it and swallows presses there, so nothing under a page answers.
class Action;

class PanelItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit PanelItem(const QRectF& rect, QGraphicsItem* parent = nullptr);

    void bind(Visibility* visibility);
    void setModal(bool modal);
    bool isModal() const { return m_scrim != nullptr; }
    void setFill(const QColor& fill);
    QRectF rect() const { return m_rect; }
    // A page's heading: its title at the top left (titleWidth wide) and the close button at the
    // top right, named closeName for tests and tools.
    void addHeading(const QString& title, qreal titleWidth, Action& close,
                    const QString& closeName);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF m_rect;
    QColor m_fill;
    QGraphicsItem* m_scrim = nullptr;
    QPointer<Visibility> m_visibility;
};

}  // namespace velmora
