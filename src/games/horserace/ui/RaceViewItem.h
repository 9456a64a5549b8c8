#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>

namespace velmora {
class ArtworkItem;
class GameRound;
class LabelItem;
class PanelItem;
class WinPopupItem;
}  // namespace velmora

namespace velmora::horserace {

class HorseRace;
class RunnerItem;
class StandingsItem;
class RaceCaptionItem;
class PhotoItem;

// The race over the horse-race screen: the side-view track with its stalls and finish line, the
// twelve runners with their pointers, the live standings along the top, the captions of the
// intro and the finish, the photo finish and the result board. It draws the race model at each
// frame and decides nothing.
class RaceViewItem : public QGraphicsObject {
    Q_OBJECT
public:
    RaceViewItem(HorseRace& race, GameRound& round, QGraphicsItem* parent = nullptr);

    RunnerItem* runner(int horse) const { return m_runners.value(horse); }
    StandingsItem* standings() const { return m_standings; }
    QGraphicsObject* photoArea() const;
    QGraphicsObject* resultBoard() const { return m_board; }
    const QImage& photo() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void followPhase();
    void followFrame();
    void takeSnapshot();
    void fillResultBoard();
    void warmArtwork();

    HorseRace& m_race;
    GameRound& m_round;
    QList<RunnerItem*> m_runners;
    StandingsItem* m_standings = nullptr;
    RaceCaptionItem* m_caption = nullptr;
    ArtworkItem* m_gateClosed = nullptr;
    ArtworkItem* m_gateOpen = nullptr;
    ArtworkItem* m_finish = nullptr;
    PhotoItem* m_photo = nullptr;
    QGraphicsObject* m_board = nullptr;
    QGraphicsObject* m_flash = nullptr;
    ArtworkItem* m_winnerPicture = nullptr;
    LabelItem* m_winnerNumber = nullptr;
    LabelItem* m_winnerName = nullptr;
    LabelItem* m_winnerTime = nullptr;
    WinPopupItem* m_winPopup = nullptr;
};

}  // namespace velmora::horserace
