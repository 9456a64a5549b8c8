#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "base/Controls.h"
#include "engine/RoundClock.h"

namespace velmora {

struct Session;
class GameRoundState;
struct GameProfile;

// One recent draw as the history strip shows it.
struct HistoryRow {
    QString number;        // the position as the screen numbers it
    int position = -1;     // board index, -1 when the server's text names none
    QString bonus;         // empty where the game shows no bonus for this draw
    bool isBonus = false;  // the multiplier is above 1
    QString time;          // time of day of the draw, "hh:mm"
    bool isNewest = false;

    bool operator==(const HistoryRow&) const = default;
};

// What a game screen shows of its round: the round clock, the next draw, the balance, the last
// result and the recent draws. The round engine drives it: showClock() on the ticks it shows,
// refresh() after a draw, refreshBalance() whenever the balance changes.
class GameRoundStatusModel : public QObject {
    Q_OBJECT
public:
    GameRoundStatusModel(const Session& session, GameRoundState& round, const GameProfile& profile,
                         QObject* parent = nullptr);

    TextValue& clock() { return m_clock; }
    TextValue& nextDraw() { return m_nextDraw; }
    TextValue& balance() { return m_balance; }
    TextValue& lastResult() { return m_lastResult; }
    // The round's clock colour, as the round's rule gives it.
    ClockColour clockColour() const { return m_colour; }
    // Share of the round still to run, 1 at its start and 0 at its end.
    double timeLeftShare() const;
    const QList<HistoryRow>& history() const { return m_history; }

    // Every display but the clock from the session and the game's round state.
    void refresh();
    void refreshBalance();
    void showClock(int secondsLeft, ClockColour colour);

signals:
    void clockColourChanged(ClockColour colour);
    // After every change of the clock, also when its text stays the same.
    void clockUpdated();
    void historyChanged();

private:
    const Session& m_session;
    const GameProfile& m_profile;
    GameRoundState& m_round;
    int m_secondsLeft = 0;
    ClockColour m_colour = ClockColour::White;
    TextValue m_clock;
    TextValue m_nextDraw;
    TextValue m_balance;
    TextValue m_lastResult;
    QList<HistoryRow> m_history;
};

}  // namespace velmora
