#include "games/ui/BoardButtonItem.h"

namespace velmora {

BoardButtonItem::BoardButtonItem(Action* action, Action* remove, QString text, const QSizeF& size,
                                 QGraphicsItem* parent)
    : ButtonItem(action, std::move(text), size, Kind::Secondary, parent) {
    setSecondAction(remove);
}

}  // namespace velmora
