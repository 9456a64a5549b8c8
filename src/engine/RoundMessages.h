#pragma once

#include <QLatin1StringView>
#include <QObject>
#include <QString>

#include "base/Controls.h"

namespace velmora {

// The named states of the wheel screen's message banner.
enum class BannerState {
    Hidden,
    PlaceChip,     // "place_chip"
    LastChance,    // "last_chance"
    NoMore,        // "no_more"
    BetAccepted,   // "bet_accepted", with the line "WITH ID: " and the ticket id
    YouWin,        // "you_win"
    TopUp,         // "top_up"
    AutoclaimOn,   // "autoclaim_on"
    AutoclaimOff,  // "autoclaim_off"
    Dynamic,       // "dynamic", carrying a text of its own
};

inline QLatin1StringView bannerStateName(BannerState state) {
    switch (state) {
        case BannerState::Hidden:
            return QLatin1StringView("hidden");
        case BannerState::PlaceChip:
            return QLatin1StringView("place_chip");
        case BannerState::LastChance:
            return QLatin1StringView("last_chance");
        case BannerState::NoMore:
            return QLatin1StringView("no_more");
        case BannerState::BetAccepted:
            return QLatin1StringView("bet_accepted");
        case BannerState::YouWin:
            return QLatin1StringView("you_win");
        case BannerState::TopUp:
            return QLatin1StringView("top_up");
        case BannerState::AutoclaimOn:
            return QLatin1StringView("autoclaim_on");
        case BannerState::AutoclaimOff:
            return QLatin1StringView("autoclaim_off");
        case BannerState::Dynamic:
            return QLatin1StringView("dynamic");
    }
    return QLatin1StringView("hidden");
}

// What a banner state tells the operator, for surfaces that show it as a line of text.
inline MessageTone bannerTone(BannerState state) {
    switch (state) {
        case BannerState::BetAccepted:
        case BannerState::YouWin:
        case BannerState::AutoclaimOn:
            return MessageTone::Positive;
        case BannerState::LastChance:
        case BannerState::TopUp:
        case BannerState::AutoclaimOff:
            return MessageTone::Warning;
        case BannerState::NoMore:
            return MessageTone::Error;
        case BannerState::PlaceChip:
        case BannerState::Dynamic:
        case BannerState::Hidden:
            break;
    }
    return MessageTone::Info;
}

// A banner that shows one named state at a time and plays its animation from the start each time
// it is set, also when the state stays the same.
class MessageBanner : public QObject {
    Q_OBJECT
public:
    explicit MessageBanner(QObject* parent = nullptr) : QObject(parent) {}

    BannerState state() const { return m_state; }
    // The banner's own line: "WITH ID: 123" with bet_accepted, the text of the dynamic state.
    const QString& line() const { return m_line; }
    // How many times a state was played; a view restarts the animation when it changes.
    quint64 plays() const { return m_plays; }

    void play(BannerState state, const QString& line = QString()) {
        m_state = state;
        m_line = line;
        ++m_plays;
        emit played(state, line);
    }
    void hide() { play(BannerState::Hidden); }

signals:
    void played(BannerState state, const QString& line);

private:
    BannerState m_state = BannerState::Hidden;
    QString m_line;
    quint64 m_plays = 0;
};

// A box that shows one text for a moment (the horse race's message surface). Each show() plays
// its appear animation again, also with the same text.
class MessageBox : public QObject {
    Q_OBJECT
public:
    explicit MessageBox(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text() const { return m_text; }
    MessageTone tone() const { return m_tone; }
    quint64 shows() const { return m_shows; }
    void show(const QString& text, MessageTone tone = MessageTone::Info) {
        m_text = text;
        m_tone = tone;
        ++m_shows;
        emit shown(text);
    }

signals:
    void shown(const QString& text);

private:
    QString m_text;
    MessageTone m_tone = MessageTone::Info;
    quint64 m_shows = 0;
};

// What the round tells the operator; each game's words and surface are its profile's.
enum class RoundMessage {
    PlaceBetsOnEntry,
    PlaceBetsAfterNoWin,
    PlaceBetsAfterWin,
    LastChance,
    NoMoreBets,
    MinimumStake,
    BalanceLow,
    Accepted,  // with the ticket id
    RefusedForBalance,
};

// Every place a game screen writes a text for the operator. Which one a text goes to is told per
// game by the rule that writes it; each new text on a surface replaces the one before.
struct RoundMessages {
    TextValue infoLine;          // wheel and reel
    MessageBanner banner;        // wheel
    MessageBox box;              // horse race
    Visibility lowBalancePopup;  // wheel: the insufficient-balance pop-up
    Action lowBalanceOk;         // its OK button, which closes it
};

}  // namespace velmora
