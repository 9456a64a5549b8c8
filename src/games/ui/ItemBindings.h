#pragma once

#include <QGraphicsObject>

#include "base/Controls.h"

namespace velmora {

// Small bindings of a game screen's items to their models, shared by the games' views.

// Fades an item in or out over the LOOK's banner time; hidden at the end of a fade out.
void fadeItem(QGraphicsObject* item, bool in, int ms = 250);

// An item whose visibility follows a model's.
void followShown(QGraphicsObject* item, Visibility& shown);

}  // namespace velmora
