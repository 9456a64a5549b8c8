#pragma once

#include "ui/ButtonItem.h"

namespace velmora {

// A button of the board that does two things: a left press runs its Action (place a chip, bet on
// a group), a right press or a long press runs a second one (take a chip off); the gesture is the
// control base's.
class BoardButtonItem : public ButtonItem {
    Q_OBJECT
public:
    BoardButtonItem(Action* action, Action* remove, QString text, const QSizeF& size,
                    QGraphicsItem* parent = nullptr);
};

}  // namespace velmora
