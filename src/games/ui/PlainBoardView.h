#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QTimer>

namespace velmora {

class BoardButtonItem;
class ButtonItem;
class ChipItem;
class ClaimBoxItem;
class GameRound;
class GameRound;
class GameRoundStatusModel;
class ClaimBox;
class TicketOperations;
class HistoryStripItem;
class LabelItem;
class PanelItem;
class PositionItem;
class ToggleItem;
struct GameProfile;

// A game screen's centre drawn plainly: the board's positions as numbered tiles, the chips, the
// groups and random picks, the commands, the round clock and the money figures, the recent draws,
// the settings toggles and every message surface of the round. For games whose own board and draw
// are still to come; it draws the round's state and forwards presses, and decides nothing itself.
class PlainBoardView : public QGraphicsObject {
    Q_OBJECT
public:
    // How long the message box stays before it fades.
    static constexpr int kMessageBoxHoldMs = 3000;

    // The models it draws: the round, its status displays, the claim box and the ticket
    // operations of the same game screen.
    struct Models {
        GameRound& round;
        GameRoundStatusModel& status;
        ClaimBox& claimBox;
        TicketOperations& ticketOperations;
    };

    explicit PlainBoardView(const Models& models, QGraphicsItem* parent = nullptr);

    PositionItem* positionItem(int index) const { return m_positions.value(index); }
    int positionItemCount() const { return int(m_positions.size()); }
    ChipItem* chipItem(int index) const { return m_chips.value(index); }
    BoardButtonItem* groupButton(int index) const { return m_groups.value(index); }
    ButtonItem* randomButton(int index) const { return m_randoms.value(index); }
    ButtonItem* doubleButton() const { return m_double; }
    ButtonItem* clearButton() const { return m_clear; }
    ButtonItem* repeatButton() const { return m_repeat; }
    ButtonItem* betButton() const { return m_bet; }
    ButtonItem* brushButton() const { return m_brush; }  // null where the game has none
    ToggleItem* soundToggle() const { return m_sound; }
    ToggleItem* printToggle() const { return m_print; }
    ToggleItem* autoClaimToggle() const { return m_autoClaim; }
    LabelItem* clockLabel() const { return m_clock; }
    LabelItem* messageLine() const { return m_messageLine; }
    PanelItem* messageBox() const { return m_messageBox; }
    LabelItem* messageBoxText() const { return m_messageBoxText; }
    PanelItem* winPopup() const { return m_winPopup; }
    PanelItem* claimPopup() const { return m_claimPopup; }
    PanelItem* lowBalancePopup() const { return m_lowBalance; }
    PanelItem* entryBanner() const { return m_entryBanner; }
    HistoryStripItem* historyStrip() const { return m_history; }
    ClaimBoxItem* claimBox() const { return m_claimBox; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void buildBoard(const GameProfile& profile);
    void buildPlayControls(const GameProfile& profile);
    void buildHistory(const GameProfile& profile);
    void buildClock();
    void buildMoney();
    void buildCommands(const GameProfile& profile);
    void buildSettings(const GameProfile& profile);
    void buildOverlays();
    void showMessageBox(const QString& text);
    void showClockColour();

    GameRound& m_round;
    Models m_models;
    QList<PositionItem*> m_positions;
    QList<ChipItem*> m_chips;
    QList<BoardButtonItem*> m_groups;
    QList<ButtonItem*> m_randoms;
    ButtonItem* m_double = nullptr;
    ButtonItem* m_clear = nullptr;
    ButtonItem* m_repeat = nullptr;
    ButtonItem* m_bet = nullptr;
    ButtonItem* m_brush = nullptr;
    ToggleItem* m_sound = nullptr;
    ToggleItem* m_print = nullptr;
    ToggleItem* m_autoClaim = nullptr;
    LabelItem* m_clock = nullptr;
    LabelItem* m_messageLine = nullptr;
    PanelItem* m_messageBox = nullptr;
    LabelItem* m_messageBoxText = nullptr;
    PanelItem* m_winPopup = nullptr;
    PanelItem* m_claimPopup = nullptr;
    PanelItem* m_lowBalance = nullptr;
    PanelItem* m_entryBanner = nullptr;
    HistoryStripItem* m_history = nullptr;
    ClaimBoxItem* m_claimBox = nullptr;
    QTimer m_messageBoxHold;
};

}  // namespace velmora
