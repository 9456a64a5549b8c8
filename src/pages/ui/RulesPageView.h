#pragma once

#include <QGraphicsProxyWidget>
#include <QString>

#include "base/Controls.h"

class QLabel;
class QScrollArea;

namespace velmora {

class ButtonItem;

// The rules of one game: its page of the rules artwork in a scroll area that scrolls by dragging
// (kinetic) and by large up and down buttons. The picture is drawn the first time it is shown.
class RulesPageView : public QGraphicsObject {
    Q_OBJECT
public:
    static inline const QString kArtwork = QStringLiteral(":/assets/rules/rules.svg");

    RulesPageView(QString element, const QSizeF& size, QGraphicsItem* parent = nullptr);

    QString element() const { return m_element; }
    bool isDrawn() const;
    QScrollArea* scrollArea() const { return m_area; }
    ButtonItem* downButton() const { return m_downButton; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void draw();
    void scrollBy(int pages);

    QString m_element;
    QSizeF m_size;
    QScrollArea* m_area;
    QLabel* m_picture;
    Action m_up;
    Action m_down;
    ButtonItem* m_upButton;
    ButtonItem* m_downButton;
};

}  // namespace velmora
