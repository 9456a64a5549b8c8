/*
 * Holds the fixed rules, texts and server keys of the three games as constant tables, with helpers
 * that turn positions, seconds and bonus multipliers into display text. Each table is a
 * function-local static, built on first call and shared by all callers. all() lists the tables,
 * and forScreen() and forGameId() search that list. The helpers branch on the fields of the
 * profile they are called on, not on which game it is, so a game's display is changed in its
 * table.
 */
#include "base/GameProfile.h"

#include <algorithm>

#include "base/TwoDigits.h"

namespace velmora {

namespace {

// Both ends count: range(1, 9, 2) gives 1, 3, 5, 7, 9 and range(0, 5) gives six values. A first
// above last gives an empty list. The step must be positive, or the loop would not reach its end.
QList<int> range(int first, int last, int step = 1) {
    QList<int> values;
    for (int i = first; i <= last; i += step)
        values.append(i);
    return values;
}

}  // namespace

// Ten positions shown by their own index, 0 to 9, which Odd and Even split between them without
// overlap. doubleLimit is half of positionLimit, here 2500 and 5000, and the other two profiles
// keep the same ratio. defaultChip is one of chipValues in each profile; keep it so when the chips
// change.
const GameProfile& GameProfile::wheel() {
    // Designated initialisers must follow the order in which the struct declares its fields, and a
    // field left out silently takes its default, so a new field needs a value in all three tables.
    // The keys must match the server's spelling exactly: the history times are
    // singlepro_history_time in startKeys but singleprohistory_time in drawKeys, so one can't
    // stand in for the other.
    static const GameProfile profile{
        .screen = Screen::WheelGame,
        .gameId = QStringLiteral("5"),
        .displayName = QStringLiteral("ROTAVO PRO"),
        .roundSeconds = 120,
        .positionCount = 10,
        .showsIndexPlusOne = false,
        .chipValues = {1, 2, 5, 10, 50, 100, 500},
        .defaultChip = 10,
        .positionLimit = Points::whole(5000),
        .doubleLimit = Points::whole(2500),
        .groups = {{QStringLiteral("Odd"), range(1, 9, 2)},
                   {QStringLiteral("Even"), range(0, 8, 2)}},
        .randomPicks = {2, 4, 6, 8},
        .hasBrush = false,
        .moneyDecimals = 2,
        .autoBuySecond = 10,
        .autoBuyCondition = AutoBuyCondition::PrintOff,
        .betNeedsActiveState = false,
        .minimumStakeSound = false,
        .advanceDraws = false,
        .purchaseRefusal = PurchaseRefusal::ResetOnBalanceError,
        .lateTicketFetchesResult = false,
        .unboughtBackAtFirstResult = false,
        .resultTries = 10,
        .waitRetrySeconds = 2,
        .historyLength = 10,
        .clockDisplay = ClockDisplay::MinutesSecondsSpaced,
        .clockColouring = ClockColouring::RedWhileClosing,
        .tickSound = true,
        .nextDrawDisplay = NextDrawDisplay::HoursMinutes,
        .messageSurface = MessageSurface::InfoLineAndBanner,
        .settingsPage = false,
        .entryBanner = QString(),
        .entryBannerMs = 0,
        .drawPresentation = DrawPresentation::WheelSpin,
        .drawStart = DrawStart::WithResult,
        .winPopupSeconds = 4,
        .winCue = WinCue::YouWinBanner,
        .boardResetsAsBettingOpens = false,
        .startKeys = {.winPosition = QLatin1StringView("singleprowinposition"),
                      .history = QLatin1StringView("singleprohistory"),
                      .bonusHistory = QLatin1StringView("singleprobonus_history"),
                      .timeHistory = QLatin1StringView("singlepro_history_time"),
                      .nextDraw = QLatin1StringView("singlepronextdraw"),
                      .horseBets = QLatin1StringView()},
        .historyBonus = HistoryBonus::BadgeAboveOne,
        .drawKeys = {.nextDraw = QLatin1StringView("next_draw"),
                     .bonus = QLatin1StringView("gamebonus"),
                     .winAmount = QLatin1StringView("win_amount"),
                     .history = QLatin1StringView("singleprohistory"),
                     .historyTimes = QLatin1StringView("singleprohistory_time"),
                     .historyBonuses = QLatin1StringView("singleprohistory_bonus"),
                     .racePositions = QLatin1StringView()},
        .ticketKeys = {.refusalCredit = QLatin1StringView("balance"),
                       .horseBets = QLatin1StringView()},
        .texts = {.placeBetsOnEntry = QString(),
                  .placeBetsAfterNoWin = QString(),
                  .placeBetsAfterWin = QString(),
                  .lastChance = QString(),
                  .noMoreBets = QStringLiteral("No More Bets."),
                  .minimumStake = QStringLiteral("Bet must be 1 or more !"),
                  .balanceLow = QString(),
                  .acceptedWithId = QStringLiteral("Your Bet has been Accepted with id : "),
                  .refusedForBalance = QStringLiteral("YOUR BET NOT ACCEPTED")},
    };
    // The static lives until the program ends, so callers may keep the address, as all() does.
    return profile;
}

// Twelve positions in groups that overlap: index 2 is horse 3 and belongs to both Red and Row 1.
// Alone among the profiles it starts the draw at the round end instead of with the result, needs
// an active state for a bet and reads horse bets and race positions, so those keys are filled
// here. Its draw keys for next draw, bonus and win amount carry the game's prefix, where the other
// two share next_draw, gamebonus and win_amount.
const GameProfile& GameProfile::horseRace() {
    // Horse n is index n - 1.
    static const GameProfile profile{
        .screen = Screen::HorseRaceGame,
        .gameId = QStringLiteral("16"),
        .displayName = QStringLiteral("HORSE RACE"),
        .roundSeconds = 180,
        .positionCount = 12,
        .showsIndexPlusOne = true,
        .chipValues = {10, 20, 50, 100, 500, 1000},
        .defaultChip = 10,
        .positionLimit = Points::whole(10000),
        .doubleLimit = Points::whole(5000),
        .groups = {{QStringLiteral("Red"), range(0, 10, 2)},
                   {QStringLiteral("Black"), range(1, 11, 2)},
                   {QStringLiteral("Row 1"), range(0, 5)},
                   {QStringLiteral("Row 2"), range(6, 11)}},
        .randomPicks = {2, 4, 8, 10},
        .hasBrush = true,
        .moneyDecimals = 2,
        .autoBuySecond = 10,
        .autoBuyCondition = AutoBuyCondition::PrintOff,
        .betNeedsActiveState = true,
        .minimumStakeSound = true,
        .advanceDraws = false,
        .purchaseRefusal = PurchaseRefusal::ResetOnBalanceError,
        .lateTicketFetchesResult = false,
        .unboughtBackAtFirstResult = true,
        .resultTries = 10,
        .waitRetrySeconds = 2,
        .historyLength = 0,
        .clockDisplay = ClockDisplay::PlainSeconds,
        .clockColouring = ClockColouring::Steady,
        .tickSound = false,
        .nextDrawDisplay = NextDrawDisplay::HoursMinutes,
        .messageSurface = MessageSurface::MessageBox,
        .settingsPage = true,
        .entryBanner = QString(),
        .entryBannerMs = 0,
        .drawPresentation = DrawPresentation::HorseRace,
        .drawStart = DrawStart::AtRoundEnd,
        .winPopupSeconds = 0,
        .winCue = WinCue::OwnPresentation,
        .boardResetsAsBettingOpens = true,
        .startKeys = {.winPosition = QLatin1StringView("horserace_win_position"),
                      .history = QLatin1StringView("horserace_history"),
                      .bonusHistory = QLatin1StringView("horserace_history_bonus"),
                      .timeHistory = QLatin1StringView("horserace_history_time"),
                      .nextDraw = QLatin1StringView("horserace_next_draw"),
                      .horseBets = QLatin1StringView("horserace_bets")},
        .historyBonus = HistoryBonus::LowerXAboveOne,
        .drawKeys = {.nextDraw = QLatin1StringView("horserace_next_draw"),
                     .bonus = QLatin1StringView("horserace_bonus"),
                     .winAmount = QLatin1StringView("horserace_winAmount"),
                     .history = QLatin1StringView("horserace_history"),
                     .historyTimes = QLatin1StringView("horserace_history_time"),
                     .historyBonuses = QLatin1StringView("horserace_history_bonus"),
                     .racePositions = QLatin1StringView("horserace_position")},
        .ticketKeys = {.refusalCredit = QLatin1StringView("balance"),
                       .horseBets = QLatin1StringView("horse_bets")},
        .texts = {.placeBetsOnEntry = QStringLiteral("Place Your Bets"),
                  .placeBetsAfterNoWin = QStringLiteral("Place Your Bets"),
                  .placeBetsAfterWin = QStringLiteral("Place Your Bets"),
                  .lastChance = QStringLiteral("Last Chance"),
                  .noMoreBets = QStringLiteral("No More Bets"),
                  .minimumStake = QStringLiteral("Bet must be 2 or more !"),
                  .balanceLow = QString(),
                  .acceptedWithId = QStringLiteral("Bet Accepted with id: "),
                  .refusedForBalance = QStringLiteral(" YOUR BET NOT ACCEPTED ")},
    };
    return profile;
}

// Several rules are set in this profile alone: advance draws are on, stakes stay after a refused
// purchase, a late ticket fetches the result, and money has no decimals. Auto buy depends on auto
// bet being on, not on print being off, and comes at second 11 instead of 10. The credit after a
// refusal is read from the key credit, not balance. Results get 5 tries with a wait of 1 second,
// against 10 and 2 elsewhere.
const GameProfile& GameProfile::reel() {
    // Picture n is index n - 1: odd pictures are the even indexes.
    static const GameProfile profile{
        .screen = Screen::ReelGame,
        .gameId = QStringLiteral("32"),
        .displayName = QStringLiteral("VANTOLI"),
        .roundSeconds = 300,
        .positionCount = 12,
        .showsIndexPlusOne = true,
        .chipValues = {1, 2, 5, 10, 50, 100, 500, 1000},
        .defaultChip = 10,
        .positionLimit = Points::whole(5000),
        .doubleLimit = Points::whole(2500),
        .groups = {{QStringLiteral("Odd"), range(0, 10, 2)},
                   {QStringLiteral("Even"), range(1, 11, 2)},
                   {QStringLiteral("Row 1"), range(0, 5)},
                   {QStringLiteral("Row 2"), range(6, 11)}},
        .randomPicks = {},
        .hasBrush = true,
        .moneyDecimals = 0,
        .autoBuySecond = 11,
        .autoBuyCondition = AutoBuyCondition::AutoBetOn,
        .betNeedsActiveState = false,
        .minimumStakeSound = false,
        .advanceDraws = true,
        .purchaseRefusal = PurchaseRefusal::StakesStay,
        .lateTicketFetchesResult = true,
        .unboughtBackAtFirstResult = false,
        .resultTries = 5,
        .waitRetrySeconds = 1,
        .historyLength = 15,
        .clockDisplay = ClockDisplay::MinutesSeconds,
        .clockColouring = ClockColouring::Steady,
        .tickSound = false,
        .nextDrawDisplay = NextDrawDisplay::HoursMinutesSecondsOnEntry,
        .messageSurface = MessageSurface::InfoLine,
        .settingsPage = true,
        .entryBanner = QStringLiteral("PLay 10 - Win 110"),
        .entryBannerMs = 1500,
        .drawPresentation = DrawPresentation::ReelSpin,
        .drawStart = DrawStart::WithResult,
        .winPopupSeconds = 5,
        .winCue = WinCue::ResultSound,
        .boardResetsAsBettingOpens = false,
        .startKeys = {.winPosition = QLatin1StringView("vantoliwinposition"),
                      .history = QLatin1StringView("vantolihistory"),
                      .bonusHistory = QLatin1StringView("vantolibonus_history"),
                      .timeHistory = QLatin1StringView("vantolitime_history"),
                      .nextDraw = QLatin1StringView("vantolinextdraw"),
                      .horseBets = QLatin1StringView()},
        .historyBonus = HistoryBonus::UpperXAlways,
        .drawKeys = {.nextDraw = QLatin1StringView("next_draw"),
                     .bonus = QLatin1StringView("gamebonus"),
                     .winAmount = QLatin1StringView("win_amount"),
                     .history = QLatin1StringView("vantolihistory"),
                     .historyTimes = QLatin1StringView("vantolihistory_time"),
                     .historyBonuses = QLatin1StringView("vantolihistory_bonus"),
                     .racePositions = QLatin1StringView()},
        .ticketKeys = {.refusalCredit = QLatin1StringView("credit"),
                       .horseBets = QLatin1StringView()},
        .texts = {.placeBetsOnEntry = QString(),
                  .placeBetsAfterNoWin = QStringLiteral("Place your chips."),
                  .placeBetsAfterWin = QStringLiteral("place your Chips."),
                  .lastChance = QStringLiteral("Last Chance"),
                  .noMoreBets = QStringLiteral("No More Bets."),
                  .minimumStake = QStringLiteral("Bet must be 1 or more !"),
                  .balanceLow = QStringLiteral("Your balance is low !"),
                  .acceptedWithId = QStringLiteral("Your Bet has been Accepted with id : "),
                  .refusedForBalance = QString()},
    };
    return profile;
}

// Reads a zero-based index from text and gives -1 for anything that is no position of this game.
// With the wheel's ten positions " 7 " gives 7 and "10" gives -1, while the reel with twelve
// accepts "11".
int GameProfile::positionIndex(const QString& index) const {
    bool ok = false;
    const int value = index.trimmed().toInt(&ok);
    // ok has to be tested, because toInt() returns 0 on failure and 0 is a valid position.
    return ok && value >= 0 && value < positionCount ? value : -1;
}

// Text that is no valid index comes back trimmed but otherwise unchanged, without the shift to a
// display number: for the horse race "0" becomes "1", but "12" is out of range and stays "12".
QString GameProfile::positionText(const QString& index) const {
    const int position = positionIndex(index);
    return position < 0 ? index.trimmed() : QString::number(displayNumber(position));
}

QString GameProfile::formatClock(int secondsLeft) const {
    // A countdown that has run past its end shows zero, not a negative time.
    const int seconds = std::max(0, secondsLeft);
    if (clockDisplay == ClockDisplay::PlainSeconds)
        return QString::number(seconds);
    // Minutes aren't split into hours: 125 seconds give 2 and 5, and 3700 give 61 and 40.
    const QString minutes = twoDigits(seconds / 60);
    const QString rest = twoDigits(seconds % 60);
    // Here % joins strings, unlike the remainder in the line above.
    if (clockDisplay == ClockDisplay::MinutesSecondsSpaced)
        return minutes % QStringLiteral(" : ") % rest;
    return minutes % QLatin1Char(':') % rest;
}

// Gives the multiplier with the game's mark, or an empty string when there is nothing to show. "1"
// is empty for the wheel and the horse race but "1X" for the reel; "2" is "2X", "2x" and "2X" in
// that order.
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
    // Reached only if historyBonus holds none of the listed values.
    return QString();
}

// The order is that of enum Game, so indexOf() of a game is also its place here. A profile missing
// from this list is not found by forScreen() or forGameId().
const QList<const GameProfile*>& GameProfile::all() {
    static const QList<const GameProfile*> profiles{&wheel(), &horseRace(), &reel()};
    return profiles;
}

// Null for the login and the lobby, which have no profile, so the result must be checked before
// use.
const GameProfile* GameProfile::forScreen(Screen screen) {
    for (const GameProfile* profile : all()) {
        if (profile->screen == screen)
            return profile;
    }
    return nullptr;
}

// Compares the whole text without trimming, so "5" finds the wheel but " 5" finds nothing. An
// unknown id gives null.
const GameProfile* GameProfile::forGameId(QStringView gameId) {
    for (const GameProfile* profile : all()) {
        if (profile->gameId == gameId)
            return profile;
    }
    return nullptr;
}

}  // namespace velmora
