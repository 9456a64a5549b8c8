#pragma once

class QGraphicsItem;
class QGraphicsObject;

namespace velmora {

class GameScreenModel;

// The view of a game's own board and draw, placed in the game screen's centre. Games without a
// view of their own yet get the plain board.
QGraphicsObject* buildGameCentre(GameScreenModel& screen, QGraphicsItem* centre);

}  // namespace velmora
