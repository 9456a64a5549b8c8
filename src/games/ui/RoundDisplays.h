#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QString>

#include "engine/RoundClock.h"
#include "ui/PanelItem.h"
#include "ui/TimeBarItem.h"

namespace velmora {

class GameRound;
class LabelItem;
class TextValue;
class Visibility;

// The displays every game screen shows of its round, one look for the three games: the money
// (balance, total bet, total win), the round clock with the next draw and the share of the round
// still to run, and the win pop-up over the game's own scene. Each game passes what its screen
// makes different (texts, sizes, positions, a bar or a dial) as a Look; the drawing and the
// behaviour are these classes'.

// The money: three captioned key figures side by side in one panel, the balance in gold, the
// total bet in white and the total win in green.
class MoneyDisplayItem : public PanelItem {
    Q_OBJECT
public:
    struct Values {
        TextValue& balance;
        TextValue& totalBet;
        TextValue& totalWin;
    };
    struct Look {
        QRectF rect;  // the panel, in the parent's coordinates
        QString winCaption = QStringLiteral("TOTAL WIN");
        int figureSize = 40;
    };

    MoneyDisplayItem(const Values& values, const Look& look, QGraphicsItem* parent = nullptr);

    LabelItem* balance() const { return m_balance; }
    LabelItem* totalBet() const { return m_totalBet; }
    LabelItem* totalWin() const { return m_totalWin; }

private:
    LabelItem* m_balance = nullptr;
    LabelItem* m_totalBet = nullptr;
    LabelItem* m_totalWin = nullptr;
};

// The round clock: a caption, the clock as the game writes it, the next draw, and the share of the
// round still to run as a bar beside or under them, or as a dial round the clock.
class RoundClockItem : public PanelItem {
    Q_OBJECT
public:
    enum class Arrangement {
        Row,      // clock, next draw and the bar side by side
        Stacked,  // clock and next draw side by side, the bar under both
        Dial,     // the clock inside a dial, the caption and next draw beside it
    };
    struct Values {
        TextValue& clock;
        TextValue& nextDraw;
    };
    struct Look {
        QRectF rect;  // the panel, in the parent's coordinates
        QString caption;
        Arrangement arrangement = Arrangement::Row;
        int clockSize = 64;
        int nextDrawSize = 40;
        // Units kept free at the panel's top for a figure of the game's own (the reel's time of
        // day); the clock's caption starts below them.
        qreal reservedTop = 0;
    };

    RoundClockItem(const Values& values, const Look& look, QGraphicsItem* parent = nullptr);

    // Draws the round's clock from now on, at every tick: the share of the round still to run
    // and the clock's colour, both as the round gives them.
    void follow(const GameRound& round);
    // What the round shows now: the share of it still to run (1 to 0) and the clock's colour.
    void show(double timeLeftShare, ClockColour colour);

    // How a clock colour is drawn: the clock's figures, and its bar or dial.
    static QColor figureColour(ClockColour colour);
    static QColor barColour(ClockColour colour);

    LabelItem* clock() const { return m_clock; }
    LabelItem* nextDraw() const { return m_nextDraw; }
    TimeBarItem* bar() const { return m_bar; }

    static constexpr qreal kPadding = 16;
    static constexpr qreal kBarHeight = 16;

private:
    LabelItem* m_clock = nullptr;
    LabelItem* m_nextDraw = nullptr;
    TimeBarItem* m_bar = nullptr;
};

// The win pop-up: a card with the coin, "YOU WIN" and the amount, over the game's own scene, which
// is dimmed behind it. It follows the round's pop-up visibility and amount, fading in and out.
// A game may turn the coin and paint its own celebration round the card (the wheel does).
class WinPopupItem : public QGraphicsObject {
    Q_OBJECT
public:
    struct Look {
        QPointF centre;  // the card's centre, in the parent's coordinates
        QRectF dimArea;  // the game's scene, in the parent's coordinates
        QString title = QStringLiteral("YOU WIN");
        int amountSize = 64;
    };

    WinPopupItem(Visibility& shown, TextValue& amount, const Look& look,
                 QGraphicsItem* parent = nullptr);

    // The amount the card shows: the round's, kept while the card fades out.
    QString amountText() const { return m_amountText; }
    QString title() const { return m_look.title; }
    // The card, in the item's coordinates (its centre is the item's origin).
    static QRectF cardRect();
    // The dim, in the item's coordinates.
    QRectF dimRect() const;
    bool isShowing() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    static constexpr int kFadeInMs = 200;
    static constexpr int kFadeOutMs = 150;

protected:
    // The coin's turn about its upright axis for this frame, 0 to 1; 0 shows it face on.
    virtual double coinTurn() const { return 0; }
    // A game's own celebration, drawn over the dimmed scene and behind the card, so the amount
    // always reads; in the item's coordinates, inside celebrationArea().
    virtual void paintCelebration(QPainter* painter) { Q_UNUSED(painter); }
    virtual QRectF celebrationArea() const { return cardRect(); }

private:
    void follow();

    Visibility& m_shown;
    TextValue& m_amount;
    Look m_look;
    QString m_amountText;
    QGraphicsRectItem* m_dim = nullptr;
};

}  // namespace velmora
