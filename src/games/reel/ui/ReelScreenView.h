#pragma once

#include <QGraphicsObject>
#include <QList>

namespace velmora {
class ArtworkItem;
class ButtonItem;
class GameScreenModel;
class LabelItem;
class PanelItem;
class SettingsPageItem;
}  // namespace velmora

namespace velmora::reel {

class AdvanceDrawsPageItem;
class ReelGame;
class ReelPictureItem;
class ReelWindowItem;

// The reel game's centre: the reel window with the win details and the clocks beside it, the
// twelve pictures of the board with their chip piles, the groups, chips and commands, the page
// buttons, the claim box and the toggles, the fifteen history rows, and the pop-ups and pages
// over them. It draws the models and forwards presses.
class ReelScreenView : public QGraphicsObject {
    Q_OBJECT
public:
    ReelScreenView(ReelGame& game, GameScreenModel& screen, QGraphicsItem* parent = nullptr);

    ReelWindowItem* reelWindow() const { return m_window; }
    ReelPictureItem* picture(int index) const { return m_pictures.value(index); }
    ButtonItem* button(const QString& name) const;
    LabelItem* label(const QString& name) const;
    AdvanceDrawsPageItem* advancePage() const { return m_advancePage; }
    SettingsPageItem* settingsPage() const { return m_settingsPage; }
    PanelItem* winPopup() const { return m_winPopup; }
    ArtworkItem* winHighlight() const { return m_highlight; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void buildLeft(GameScreenModel& screen);
    void buildBoard(GameScreenModel& screen);
    void buildHistory();
    void buildOverlays(GameScreenModel& screen);
    void placeHighlight();

    ReelGame& m_game;
    ReelWindowItem* m_window = nullptr;
    QList<ReelPictureItem*> m_pictures;
    AdvanceDrawsPageItem* m_advancePage = nullptr;
    SettingsPageItem* m_settingsPage = nullptr;
    PanelItem* m_winPopup = nullptr;
    ArtworkItem* m_highlight = nullptr;
};

}  // namespace velmora::reel
