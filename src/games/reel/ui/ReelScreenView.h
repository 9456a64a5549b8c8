#pragma once

#include <QGraphicsObject>
#include <QList>

namespace velmora {
class ArtworkItem;
class ButtonItem;
class Action;
class ClaimBox;
class TextValue;
class TicketOperations;
class LabelItem;
class PanelItem;
class SettingsPageItem;
class WinPopupItem;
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
    // What the reel's screen shows beside its game: the claim box and ticket operations, the game
    // number, the screen's close button, and the page buttons of its information pages.
    struct Models {
        ClaimBox& claimBox;
        TicketOperations& ticketOperations;
        TextValue& gameNumber;
        Action& closeButton;
        Action& infoButton;
        Action& cancelButton;
        Action& reprintButton;
        Action& reportButton;
        Action& resultButton;
    };

    ReelScreenView(ReelGame& game, const Models& models, QGraphicsItem* parent = nullptr);

    ReelWindowItem* reelWindow() const { return m_window; }
    ReelPictureItem* picture(int index) const { return m_pictures.value(index); }
    ButtonItem* button(const QString& name) const;
    LabelItem* label(const QString& name) const;
    AdvanceDrawsPageItem* advancePage() const { return m_advancePage; }
    SettingsPageItem* settingsPage() const { return m_settingsPage; }
    WinPopupItem* winPopup() const { return m_winPopup; }
    ArtworkItem* winHighlight() const { return m_highlight; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void buildLeft();
    void buildBoard();
    void buildHistory();
    void buildOverlays();
    void placeHighlight();

    ReelGame& m_game;
    Models m_models;
    ReelWindowItem* m_window = nullptr;
    QList<ReelPictureItem*> m_pictures;
    AdvanceDrawsPageItem* m_advancePage = nullptr;
    SettingsPageItem* m_settingsPage = nullptr;
    WinPopupItem* m_winPopup = nullptr;
    ArtworkItem* m_highlight = nullptr;
};

}  // namespace velmora::reel
