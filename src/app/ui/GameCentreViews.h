#pragma once

class QGraphicsItem;
class QGraphicsObject;

namespace velmora {

class GameScreenModel;
class GamePresentations;
class InfoPages;

// The view of a game's own board and draw, placed in the game screen's centre.
QGraphicsObject* buildGameCentre(GameScreenModel& screen, InfoPages& pages,
                                 GamePresentations& presentations, QGraphicsItem* centre);

}  // namespace velmora
