#include "base/GameProfile.h"

#include <algorithm>

#include "base/TwoDigits.h"

namespace velmora {

namespace {

QList<int> range(int first, int last, int step = 1) {
    QList<int> values;
    for (int i = first; i <= last; i += step)
        values.append(i);
    return values;
}

}  // namespace

const GameProfile& GameProfile::wheel() {
    static const GameProfile profile{
        Screen::WheelGame,
        QStringLiteral("5"),
        QStringLiteral("ROTAVO PRO"),
        120,
        10,
        false,
        {1, 2, 5, 10, 50, 100, 500},
        10,
        Points::whole(5000),
        Points::whole(2500),
        {{QStringLiteral("Odd"), range(1, 9, 2)}, {QStringLiteral("Even"), range(0, 8, 2)}},
        {2, 4, 6, 8},
        false,
        2,
        10,
        AutoBuyCondition::PrintOff,
        10,
        2,
        10,
        ClockDisplay::MinutesSecondsSpaced,
        true,
        NextDrawDisplay::HoursMinutes,
        MessageSurface::InfoLineAndBanner,
        false,
        QString(),
        0,
        DrawPresentation::WheelSpin,
        {QLatin1StringView("singleprowinposition"), QLatin1StringView("singleprohistory"),
         QLatin1StringView("singleprobonus_history"), QLatin1StringView("singlepro_history_time"),
         QLatin1StringView("singlepronextdraw"), QLatin1StringView()},
        5,
        HistoryBonus::BadgeAboveOne,
    };
    return profile;
}

const GameProfile& GameProfile::horseRace() {
    // Horse n is index n - 1.
    static const GameProfile profile{
        Screen::HorseRaceGame,
        QStringLiteral("16"),
        QStringLiteral("HORSE RACE"),
        180,
        12,
        true,
        {10, 20, 50, 100, 500, 1000},
        10,
        Points::whole(10000),
        Points::whole(5000),
        {{QStringLiteral("Red"), range(0, 10, 2)},
         {QStringLiteral("Black"), range(1, 11, 2)},
         {QStringLiteral("Row 1"), range(0, 5)},
         {QStringLiteral("Row 2"), range(6, 11)}},
        {2, 4, 8, 10},
        true,
        2,
        10,
        AutoBuyCondition::PrintOff,
        10,
        2,
        0,
        ClockDisplay::PlainSeconds,
        false,
        NextDrawDisplay::HoursMinutes,
        MessageSurface::MessageBox,
        true,
        QString(),
        0,
        DrawPresentation::HorseRace,
        {QLatin1StringView("horserace_win_position"), QLatin1StringView("horserace_history"),
         QLatin1StringView("horserace_history_bonus"), QLatin1StringView("horserace_history_time"),
         QLatin1StringView("horserace_next_draw"), QLatin1StringView("horserace_bets")},
        5,
        HistoryBonus::LowerXAboveOne,
    };
    return profile;
}

const GameProfile& GameProfile::reel() {
    // Picture n is index n - 1: odd pictures are the even indexes.
    static const GameProfile profile{
        Screen::ReelGame,
        QStringLiteral("32"),
        QStringLiteral("VANTOLI"),
        300,
        12,
        true,
        {1, 2, 5, 10, 50, 100, 500, 1000},
        10,
        Points::whole(5000),
        Points::whole(2500),
        {{QStringLiteral("Odd"), range(0, 10, 2)},
         {QStringLiteral("Even"), range(1, 11, 2)},
         {QStringLiteral("Row 1"), range(0, 5)},
         {QStringLiteral("Row 2"), range(6, 11)}},
        {},
        true,
        0,
        11,
        AutoBuyCondition::AutoBetOn,
        5,
        1,
        15,
        ClockDisplay::MinutesSeconds,
        false,
        NextDrawDisplay::HoursMinutesSecondsOnEntry,
        MessageSurface::InfoLine,
        true,
        QStringLiteral("PLay 10 - Win 110"),
        1500,
        DrawPresentation::ReelSpin,
        {QLatin1StringView("vantoliwinposition"), QLatin1StringView("vantolihistory"),
         QLatin1StringView("vantolibonus_history"), QLatin1StringView("vantolitime_history"),
         QLatin1StringView("vantolinextdraw"), QLatin1StringView()},
        8,
        HistoryBonus::UpperXAlways,
    };
    return profile;
}

int GameProfile::positionIndex(const QString& index) const {
    bool ok = false;
    const int value = index.trimmed().toInt(&ok);
    return ok && value >= 0 && value < positionCount ? value : -1;
}

QString GameProfile::positionText(const QString& index) const {
    const int position = positionIndex(index);
    return position < 0 ? index.trimmed() : QString::number(displayNumber(position));
}

QString GameProfile::formatClock(int secondsLeft) const {
    const int seconds = std::max(0, secondsLeft);
    if (clockDisplay == ClockDisplay::PlainSeconds)
        return QString::number(seconds);
    const QString minutes = twoDigits(seconds / 60);
    const QString rest = twoDigits(seconds % 60);
    if (clockDisplay == ClockDisplay::MinutesSecondsSpaced)
        return minutes % QStringLiteral(" : ") % rest;
    return minutes % QLatin1Char(':') % rest;
}

QString GameProfile::formatBonus(const QString& multiplier) const {
    const QString text = multiplier.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return QString();
    switch (historyBonus) {
        case HistoryBonus::BadgeAboveOne:
            return value > 1 ? text % QLatin1Char('X') : QString();
        case HistoryBonus::LowerXAboveOne:
            return value > 1 ? text % QLatin1Char('x') : QString();
        case HistoryBonus::UpperXAlways:
            return text % QLatin1Char('X');
    }
    return QString();
}

const QList<const GameProfile*>& GameProfile::all() {
    static const QList<const GameProfile*> profiles{&wheel(), &horseRace(), &reel()};
    return profiles;
}

const GameProfile* GameProfile::forScreen(Screen screen) {
    for (const GameProfile* profile : all()) {
        if (profile->screen == screen)
            return profile;
    }
    return nullptr;
}

const GameProfile* GameProfile::forGameId(QStringView gameId) {
    for (const GameProfile* profile : all()) {
        if (profile->gameId == gameId)
            return profile;
    }
    return nullptr;
}

}  // namespace velmora
