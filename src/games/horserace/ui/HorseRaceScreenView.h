#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QTimer>

namespace velmora {
class ButtonItem;
class ClaimBox;
class GameRoundStatusModel;
class LabelItem;
class PanelItem;
class SettingsPageItem;
class ToggleItem;
}  // namespace velmora

namespace velmora::horserace {

class HorseRace;
class HorseTileItem;
class RaceViewItem;
class HistoryListItem;

// The centre of the horse-race screen, below the shell's header: the twelve horses with their
// stakes and chip piles, the groups, random picks, eraser and chips, the commands with Info and
// Settings, the toggles and the claim box; at the right the clock with its dial, the next draw,
// the money, the last winner and the scrolling list of recent races; over it all the race, the
// message box, the settings page and the win. It draws the models and forwards presses.
class HorseRaceScreenView : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr int kMessageBoxHoldMs = 3000;

    // The race, and the round status and the claim box of its screen.
    HorseRaceScreenView(HorseRace& race, GameRoundStatusModel& status, ClaimBox& claimBox,
                        QGraphicsItem* parent = nullptr);

    HorseTileItem* tile(int horse) const { return m_tiles.value(horse); }
    ButtonItem* groupButton(int group) const { return m_groups.value(group); }
    ButtonItem* randomButton(int index) const { return m_randoms.value(index); }
    ButtonItem* brushButton() const { return m_brush; }
    ButtonItem* infoButton() const { return m_info; }
    ButtonItem* settingsButton() const { return m_settings; }
    RaceViewItem* raceView() const { return m_raceView; }
    HistoryListItem* historyList() const { return m_history; }
    SettingsPageItem* settingsPage() const { return m_settingsPage; }
    PanelItem* messageBox() const { return m_messageBox; }
    LabelItem* clock() const { return m_clock; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void buildBoard();
    void buildControls();
    void buildRound();
    void buildHistory();
    void buildOverlays();
    void showMessage(const QString& text);

    HorseRace& m_race;
    GameRoundStatusModel& m_status;
    ClaimBox& m_claimBox;
    QList<HorseTileItem*> m_tiles;
    QList<ButtonItem*> m_groups;
    QList<ButtonItem*> m_randoms;
    ButtonItem* m_brush = nullptr;
    ButtonItem* m_info = nullptr;
    ButtonItem* m_settings = nullptr;
    RaceViewItem* m_raceView = nullptr;
    HistoryListItem* m_history = nullptr;
    SettingsPageItem* m_settingsPage = nullptr;
    PanelItem* m_messageBox = nullptr;
    LabelItem* m_messageText = nullptr;
    LabelItem* m_clock = nullptr;
    QTimer m_messageHold;
};

}  // namespace velmora::horserace
