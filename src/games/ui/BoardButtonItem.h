#pragma once

#include <QPointer>
#include <QTimer>

#include "ui/ButtonItem.h"

namespace velmora {

// A button of the board that does two things: a left press runs its Action (place a chip, bet on
// a group), a right press or a long press runs a second one (take a chip off). Shops use touch
// screens, where a long press is the only second button there is.
class BoardButtonItem : public ButtonItem {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 600;

    BoardButtonItem(Action* action, Action* remove, QString text, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);

    Action* removeAction() const { return m_remove; }

signals:
    void removePressed();  // after the second Action ran

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool isRightDown() const { return m_rightDown; }

private:
    void longPressed();
    void runRemove();

    QPointer<Action> m_remove;
    QTimer m_longPress;
    bool m_rightDown = false;
};

}  // namespace velmora
