#pragma once

#include <QMap>

#include "base/Screen.h"
#include "ui/ScreenView.h"

namespace velmora {

class Action;
class GameScreenModel;
class IconButtonItem;
class NoticeItem;
class PanelItem;
class RoundStatusView;

// The frame every game screen shares: the game's name, player and game number at the top, the
// switch icons of the other two games, minimise and close, and the loading page that covers the
// screen while a switch waits. The centre shows the round's status until the game's own board and
// draw take it over.
class GameShellView : public ScreenView {
    Q_OBJECT
public:
    explicit GameShellView(GameScreenModel& model, QGraphicsItem* parent = nullptr);

    // The area below the header, for the game's own items.
    QGraphicsObject* centre() const { return m_centre; }
    IconButtonItem* switchIcon(Screen other) const { return m_switchIcons.value(other); }
    QGraphicsObject* loadingPage() const { return m_loading; }
    RoundStatusView* roundStatus() const { return m_roundStatus; }
    // The game's own board and draw in the centre; it replaces the round status. Null keeps the
    // round status.
    void setGameView(QGraphicsObject* view);
    QGraphicsObject* gameView() const { return m_gameView; }
    // An outlined icon of the header, to the left of the switch icons (the report icon).
    IconButtonItem* addHeaderIcon(Action* action, const QString& iconFile, const QString& name);
    NoticeItem* outcomeNotice() const { return m_outcomeNotice; }

private:
    QGraphicsObject* m_centre;
    QGraphicsObject* m_loading;
    RoundStatusView* m_roundStatus;
    QGraphicsObject* m_gameView = nullptr;
    NoticeItem* m_outcomeNotice;
    QMap<Screen, IconButtonItem*> m_switchIcons;
    qreal m_nextIconX = 0;  // where the next header icon goes, leftwards
};

}  // namespace velmora
