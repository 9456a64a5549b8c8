/*
 * Keeps the stakes of one game's board and runs the commands that change them: chips, groups,
 * Double, Clear, Repeat and random picks. A command changes the position records, copies each
 * touched one to its control through writePosition(), and ends in afterChange(), which refreshes
 * totals, button visibility and button states and emits changed(). The balance is not stored here
 * but read through a callback, and the stakes count once per priced draw, less the draws already
 * sent. The round arms and disarms the controls, and has to call rememberForRepeat() before
 * resetBoard(), because a reset empties the stakes that Repeat copies.
 */
#include "engine/BettingBoard.h"

#include <algorithm>

#include "base/GameProfile.h"
#include "engine/RoundMessages.h"
#include "platform/Random.h"
#include "platform/SoundBoard.h"

namespace velmora {

// What differs between the games' boards beyond the profile's numbers: which rules a game runs
// and which sound each event plays. One table per game, looked up once.
struct BettingBoard::Rules {
    enum class Game { Wheel, HorseRace, Reel };
    Game game;
    // An empty role means that the event is silent in this game; play() skips it. The braced lists
    // in forProfile() fill these fields by position, so their order must match.
    std::optional<SoundRole> chipSelected;
    std::optional<SoundRole> chipPlaced;
    std::optional<SoundRole> chipRemoved;
    std::optional<SoundRole> doubleOrRepeat;
    std::optional<SoundRole> clear;

    bool wheel() const { return game == Game::Wheel; }
    bool horseRace() const { return game == Game::HorseRace; }
    bool reel() const { return game == Game::Reel; }

    // A screen that is not a game falls through to the wheel's rules.
    static Rules forProfile(const GameProfile& profile) {
        switch (profile.screen) {
            case Screen::HorseRaceGame:
                return {Game::HorseRace,       SoundRole::CoinClick,  SoundRole::HorseBet,
                        SoundRole::HorseClick, SoundRole::HorseClick, SoundRole::HorseClick};
            case Screen::ReelGame:
                return {Game::Reel,   SoundRole::Coin,   SoundRole::ChipSelect,
                        std::nullopt, SoundRole::Button, SoundRole::Button};
            case Screen::WheelGame:
            default:
                return {Game::Wheel,  SoundRole::ChipSelect, SoundRole::Coin,
                        std::nullopt, SoundRole::ChipSelect, SoundRole::ChipRemoval};
        }
    }
};

namespace {

// A position's stake as the board writes it: a plain number, nothing when empty.
QString stakeText(Points value) {
    // Zero gives an empty text, so a position without a stake shows no number.
    return value > Points() ? value.toShortest() : QString();
}

}  // namespace

// The later initialisers read the profile through m_context because the parameter has been moved
// from by then, so m_context has to be declared before them.
BettingBoard::BettingBoard(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_rules(std::make_unique<const Rules>(Rules::forProfile(m_context.profile))),
      m_coinValue(Points::whole(m_context.profile.defaultChip)) {
    const GameProfile& profile = m_context.profile;
    // Records and controls are built in step and share their index: position i of the profile is
    // entry i in both lists.
    for (int i = 0; i < profile.positionCount; ++i) {
        BetPosition position;
        position.maxvalue = profile.positionLimit;
        m_positions.append(position);
        m_positionControls.push_back(std::make_unique<PositionControl>());
    }
    for (qsizetype i = 0; i < profile.chipValues.size(); ++i)
        m_chipControls.push_back(std::make_unique<Toggle>());
    for (qsizetype i = 0; i < profile.groups.size(); ++i) {
        m_groupControls.push_back(std::make_unique<Action>());
        m_groupRemoveControls.push_back(std::make_unique<Action>());
    }
    for (qsizetype i = 0; i < profile.randomPicks.size(); ++i)
        m_randomControls.push_back(std::make_unique<Action>());

    // Which command buttons stand on the screen before the first enabling: the wheel shows its
    // groups and commands only while betting is open; the horse race always shows all of them;
    // the reel keeps Double, Clear and Bet and shows its groups from the first enabling on.
    const bool horseRace = m_rules->horseRace();
    const bool reel = m_rules->reel();
    m_double.shown.set(horseRace || reel);
    m_clear.shown.set(horseRace || reel);
    m_bet.shown.set(horseRace || reel);
    m_repeat.shown.set(horseRace);
    m_odd.shown.set(horseRace);
    m_even.shown.set(horseRace);

    showChipSelection();
    for (int i = 0; i < int(m_positions.size()); ++i)
        writePosition(i);
    // This already calls the balance callback, so it has to be usable before the constructor
    // returns; with no callback the display shows zero.
    writeTotals();
    m_totalWinText.setText(profile.formatMoney(Points()));
}

BettingBoard::~BettingBoard() = default;

// --- State.

Points BettingBoard::stakes() const {
    // One draw's stakes, whatever the pricing; totalBet() multiplies them by the draws.
    Points sum;
    for (const BetPosition& position : m_positions)
        sum += position.value;
    return sum;
}

int BettingBoard::drawsPriced() const {
    // With advance pricing on and its last draw dropped this is 0, so totalBet() and unbought()
    // are zero even if positions still hold stakes.
    return m_advance ? int(m_advanceDraws.size()) : 1;
}

Points BettingBoard::totalBet() const {
    return stakes() * drawsPriced();
}

Points BettingBoard::unbought() const {
    // The part of the total that no sent ticket covers yet: stakes of 10 over 3 draws with 1 sent
    // leave 20. The lower bound keeps the result from going negative if the sent count exceeds the
    // draws.
    return stakes() * std::max(0, drawsPriced() - m_sentDraws);
}

Points BettingBoard::balance() const {
    return m_context.balance ? m_context.balance() : Points();
}

bool BettingBoard::fullHouse() const {
    return std::all_of(m_positions.cbegin(), m_positions.cend(),
                       [](const BetPosition& position) { return position.value > Points(); });
}

QList<Points> BettingBoard::betList() const {
    QList<Points> values;
    values.reserve(m_positions.size());
    for (const BetPosition& position : m_positions)
        values.append(position.value);
    return values;
}

bool BettingBoard::repeatAvailable() const {
    // The remembered total is for one draw, so it is priced for the current draws: 10 remembered
    // and 2 draws chosen need a balance of 20. The board must also be empty, since Repeat
    // overwrites stakes.
    return m_previousTotal > Points() && m_previousTotal * drawsPriced() <= balance() &&
           totalBet() <= Points();
}

// --- The operator's commands.

void BettingBoard::selectChip(Points chip) {
    const QList<int>& values = m_context.profile.chipValues;
    const bool offered = std::any_of(values.cbegin(), values.cend(),
                                     [chip](int value) { return Points::whole(value) == chip; });
    if (!offered)
        return;
    m_coinValue = chip;
    showChipSelection();
    play(m_rules->chipSelected);
    emit changed();
}

// Brush mode turns a press into a removal. Otherwise normal pricing explains a refusal through
// refuse(), while advance pricing returns without a message.
void BettingBoard::placeChip(int position) {
    if (position < 0 || position >= int(m_positions.size()))
        return;
    if (m_context.profile.hasBrush && m_brushMode) {
        removeChip(position);
        return;
    }
    if (m_advance) {
        // Advance pricing: no limit, no sound, nothing shown when the balance is short.
        if (addChip(position))
            afterChange();
        return;
    }
    // The balance is tested before the limit, so when both stand in the way the operator is told
    // about the balance. addChip() repeats both tests because group presses call it directly.
    const BetPosition& target = m_positions.at(position);
    if (balance() < m_coinValue)
        refuse(Refusal::ShortBalance);
    else if (target.value + m_coinValue > target.maxvalue)
        refuse(Refusal::PositionLimit);
    else if (addChip(position))
        play(m_rules->chipPlaced);
    afterChange();
}

// Puts the selected chip on one position, or returns false and leaves it untouched. It plays no
// sound and refreshes no totals, so the caller must finish with afterChange(). The index has to be
// valid.
bool BettingBoard::addChip(int position) {
    BetPosition& target = m_positions[position];
    if (m_advance) {
        // Under advance pricing a chip is paid for in each draw: a chip of 5 over 3 draws needs a
        // balance of 15. The position limit is not tested in this mode.
        if (balance() < m_coinValue * drawsPriced())
            return false;
    } else if (balance() < m_coinValue || target.value + m_coinValue > target.maxvalue) {
        return false;
    }
    target.value += m_coinValue;
    // The entry goes in together with the value, so that removal can later take off exactly this
    // chip.
    target.betArray.append(m_coinValue);
    writePosition(position);
    m_totalWinText.setText(m_context.profile.formatMoney(Points()));
    return true;
}

// Takes off the newest entry, not a chip of the selected value. Chips 5 and 5 that were then
// doubled are held as 5, 5, 10, so the first removal undoes the doubling and leaves 10.
void BettingBoard::takeOffLast(int position) {
    BetPosition& target = m_positions[position];
    // The invariant keeps value the sum of the entries; an entry can only be missing if a stake
    // was written without one, and then the whole stake goes.
    const Points last = target.betArray.isEmpty() ? target.value : target.betArray.takeLast();
    target.value -= last;
    if (target.value <= Points()) {
        target.value = Points();
        target.betArray.clear();
    }
    writePosition(position);
}

void BettingBoard::removeChip(int position) {
    if (position < 0 || position >= int(m_positions.size()))
        return;
    // An empty position returns before the sound, so brushing over it stays silent.
    if (m_positions.at(position).value <= Points())
        return;
    takeOffLast(position);
    play(m_rules->chipRemoved);
    afterChange();
}

// The wheel and the reel add chips quietly and sound once for the whole press. The horse race goes
// through placeChip(), so each member has its own sound or refusal message, and in brush mode the
// press takes chips off instead.
void BettingBoard::pressGroup(int group) {
    const QList<PositionGroup>& groups = m_context.profile.groups;
    if (group < 0 || group >= int(groups.size()))
        return;
    const QList<int>& members = groups.at(group).positions;
    switch (m_rules->game) {
        case Rules::Game::Wheel:
            // Members the balance or their limit refuse are skipped without a word.
            for (int member : members)
                addChip(member);
            play(SoundRole::ChipSelect);
            break;
        case Rules::Game::HorseRace:
            for (int member : members)
                placeChip(member);
            break;
        case Rules::Game::Reel:
            play(SoundRole::Button);
            // The balance is read anew for each member, so a press can fill the first members and
            // skip later ones once the money runs short.
            for (int member : members)
                addChip(member);
            break;
    }
    afterChange();
}

// Only the reel has this command. It takes the newest entry off each staked member, so members
// with different histories can lose different amounts.
void BettingBoard::removeGroup(int group) {
    const QList<PositionGroup>& groups = m_context.profile.groups;
    if (!m_rules->reel() || group < 0 || group >= int(groups.size()))
        return;
    play(SoundRole::Button);
    for (int member : groups.at(group).positions) {
        if (m_positions.at(member).value > Points())
            takeOffLast(member);
    }
    afterChange();
}

void BettingBoard::doubleBoard() {
    // In the horse race the button's lit state decides whether the command runs;
    // refreshCommandStates() keeps that state.
    if (m_rules->horseRace() && !m_double.isOn())
        return;
    const Points total = totalBet();
    if (total > Points() && balance() >= total) {
        // The balance is tested against the whole total, also when some stakes are over the
        // doubling limit and stay as they are.
        const Points limit = m_context.profile.doubleLimit;
        for (int i = 0; i < int(m_positions.size()); ++i) {
            BetPosition& target = m_positions[i];
            // The limit is tested on the stake before doubling: with a limit of 100, a stake of
            // 100 becomes 200 and one of 101 stays.
            if (target.value > Points() && target.value <= limit) {
                // The old stake is added as one entry before the value doubles, which keeps the
                // entries' sum equal to the value.
                target.betArray.append(target.value);
                target.value += target.value;
                writePosition(i);
            }
        }
        play(m_rules->doubleOrRepeat);
    } else if (balance() < total) {
        refuse(Refusal::ShortBalance);
    }
    afterChange();
}

void BettingBoard::clearBoard() {
    // The page is asked to close even when the board is empty and the rest of the command does
    // nothing.
    if (m_rules->reel())
        emit advancePageCloseRequested();
    // The horse race goes by the button's lit state, the other two games by whether there is a
    // stake.
    if (m_rules->horseRace() ? !m_clear.isOn() : totalBet() <= Points())
        return;
    play(m_rules->clear);
    clearStakes();
}

// The clearing without Clear's conditions and sound, so that randomPick() can use it too. On the
// reel it also returns to the default chip and to normal pricing.
void BettingBoard::clearStakes() {
    emptyPositions();
    if (m_rules->reel()) {
        m_coinValue = Points::whole(m_context.profile.defaultChip);
        showChipSelection();
        endAdvancePricing();
    }
    afterChange();
}

// Writes back the stakes kept by rememberForRepeat(); positions without a remembered stake are
// left as they are.
void BettingBoard::repeatBoard() {
    if (m_rules->horseRace() && !m_repeat.isOn())
        return;
    if (!repeatAvailable())
        return;
    for (int i = 0; i < int(m_positions.size()); ++i) {
        BetPosition& target = m_positions[i];
        if (target.rebet > Points()) {
            target.value = target.rebet;
            // The whole remembered stake becomes a single entry: on an empty board, 5 and 10
            // placed earlier come back as one entry of 15, which one removal takes off.
            target.betArray.append(target.rebet);
        }
        writePosition(i);
    }
    m_totalWinText.setText(m_context.profile.formatMoney(Points()));
    play(m_rules->doubleOrRepeat);
    afterChange();
}

void BettingBoard::randomPick(int count) {
    // Cleared as Clear clears; only the horse race sounds it, and only when there was a stake.
    if (m_rules->horseRace() && totalBet() > Points())
        play(SoundRole::HorseClick);
    // The sound test above has to come first, because the total is zero after this. On the reel
    // the chip is the default one from here on, so the picks are placed with that.
    clearStakes();
    QList<int> candidates;
    for (int i = 0; i < int(m_positions.size()); ++i)
        candidates.append(i);
    // Taking each pick out of the candidates makes the picks distinct, and a count above the
    // number of positions ends when none are left.
    for (int n = 0; n < count && !candidates.isEmpty(); ++n) {
        const int pick = m_context.random.bounded(int(candidates.size()));
        // The clamp keeps the index inside the list whatever the random source returns.
        const int chosen = candidates.takeAt(std::clamp(pick, 0, int(candidates.size()) - 1));
        // Each pick passes the usual tests, so a short balance can leave fewer chips on the board
        // than the count asked for.
        placeChip(chosen);
    }
    afterChange();
}

void BettingBoard::toggleBrush() {
    if (!m_context.profile.hasBrush)
        return;
    m_brushMode = !m_brushMode;
    m_brushToggle.setOn(m_brushMode);
    emit changed();
}

// --- Called by the round.

void BettingBoard::rememberForRepeat() {
    // One draw's stakes: after an advance chain Repeat puts back and charges one draw's worth,
    // not the stakes times the draws.
    for (BetPosition& position : m_positions)
        position.rebet = position.value;
    // This total and the rebet values must change together: repeatAvailable() tests the one and
    // repeatBoard() pays out the other. Called on an empty board, this wipes both and Repeat is no
    // longer offered.
    m_previousTotal = stakes();
    afterChange();
}

// Empties the board but keeps the rebet values and their total, so Repeat can still refill it.
// With keepWin the win text stays on the display, although the stored amount goes to zero.
void BettingBoard::resetBoard(bool keepWin) {
    emptyPositions();
    m_winAmount = Points();
    if (!keepWin)
        m_totalWinText.setText(m_context.profile.formatMoney(Points()));
    if (m_rules->reel())
        endAdvancePricing();
    afterChange();
}

// Goes further than a reset between draws: the remembered stakes, the brush and the chip choice
// are dropped too, so nothing from an earlier visit can be repeated.
void BettingBoard::resetForEntry() {
    m_coinValue = Points::whole(m_context.profile.defaultChip);
    showChipSelection();
    m_brushMode = false;
    m_brushToggle.setOn(false);
    m_previousTotal = Points();
    for (BetPosition& position : m_positions)
        position.rebet = Points();
    resetBoard(false);
}

void BettingBoard::setWinAmount(Points amount) {
    m_winAmount = amount;
    m_totalWinText.setText(m_context.profile.formatMoney(amount));
    emit changed();
}

// Prices the present stakes for the given draws. It returns false and keeps the earlier pricing if
// the list is empty or the money does not cover them.
bool BettingBoard::setAdvancePricing(const QStringList& draws) {
    if (draws.isEmpty())
        return false;
    // What the money holds with this board empty.
    const Points spendable = balance() + unbought();
    // The unbought stakes are already off the balance and are therefore added back. With a balance
    // of 30 and 10 unbought, 40 can be spent: stakes of 10 pass for 4 draws and are refused for 5.
    if (stakes() * int(draws.size()) > spendable) {
        refuse(Refusal::ShortBalance);
        return false;
    }
    m_advance = true;
    m_advanceDraws = draws;
    m_totalWinText.setText(m_context.profile.formatMoney(Points()));
    afterChange();
    return true;
}

// The stakes stay on the board and count for a single draw again.
void BettingBoard::setNormalPricing() {
    endAdvancePricing();
    m_totalWinText.setText(m_context.profile.formatMoney(Points()));
    afterChange();
}

void BettingBoard::dropFirstAdvanceDraw() {
    if (!m_advance || m_advanceDraws.isEmpty())
        return;
    m_advanceDraws.removeFirst();
    // The sent count falls with the list. With 3 draws and 1 sent, the result is 2 draws and 0
    // sent, so the unbought amount stays at two draws' stakes.
    m_sentDraws = std::max(0, m_sentDraws - 1);
    afterChange();
}

void BettingBoard::markSent() {
    // Moves one draw's stakes out of unbought(), up to the number of priced draws. markReturned()
    // is the reverse step.
    m_sentDraws = std::min(drawsPriced(), m_sentDraws + 1);
    afterChange();
}

void BettingBoard::markReturned() {
    m_sentDraws = std::max(0, m_sentDraws - 1);
    afterChange();
}

void BettingBoard::refreshDisplays() {
    afterChange();
}

// Gives the controls their handlers as betting opens. Bet gets none here, although
// disarmControls() does disarm it.
void BettingBoard::armControls() {
    const GameProfile& profile = m_context.profile;
    for (int i = 0; i < int(m_positionControls.size()); ++i) {
        m_positionControls[i]->arm([this, i] { placeChip(i); });
        m_positionControls[i]->remove.arm([this, i] { removeChip(i); });
    }
    for (int i = 0; i < int(m_chipControls.size()); ++i) {
        const Points value = Points::whole(profile.chipValues.at(i));
        // The handler holds the chip's value rather than its index, because selectChip() looks the
        // value up among the profile's chips.
        m_chipControls[i]->arm([this, value] { selectChip(value); });
    }
    for (int i = 0; i < int(m_groupControls.size()); ++i) {
        m_groupControls[i]->arm([this, i] { pressGroup(i); });
        if (m_rules->reel())
            m_groupRemoveControls[i]->arm([this, i] { removeGroup(i); });
    }
    for (int i = 0; i < int(m_randomControls.size()); ++i) {
        const int count = profile.randomPicks.at(i);
        m_randomControls[i]->arm([this, count] { randomPick(count); });
    }
    m_double.arm([this] { doubleBoard(); });
    m_clear.arm([this] { clearBoard(); });
    m_repeat.arm([this] { repeatBoard(); });
    if (profile.hasBrush)
        m_brushToggle.arm([this] { toggleBrush(); });
    // This has to be set before afterChange(): the wheel's show rules and the horse race's button
    // states are skipped while it is false.
    m_armed = true;
    if (!m_rules->horseRace()) {
        m_odd.shown.show();
        m_even.shown.show();
    }
    afterChange();
}

// Takes the handlers away as betting closes and puts the buttons in the game's closed look. The
// stakes stay on the board; emptying it is left to resetBoard().
void BettingBoard::disarmControls() {
    for (auto& control : m_positionControls) {
        control->disarm();
        control->remove.disarm();
    }
    for (auto& control : m_chipControls)
        control->disarm();
    for (auto& control : m_groupControls)
        control->disarm();
    for (auto& control : m_groupRemoveControls)
        control->disarm();
    for (auto& control : m_randomControls)
        control->disarm();
    m_double.disarm();
    m_clear.disarm();
    m_repeat.disarm();
    m_bet.disarm();
    m_brushToggle.disarm();
    // Cleared so that a later afterChange() cannot bring back the wheel's commands or relight the
    // horse race's buttons.
    m_armed = false;

    switch (m_rules->game) {
        case Rules::Game::Wheel:
            m_odd.shown.hide();
            m_even.shown.hide();
            m_double.shown.hide();
            m_repeat.shown.hide();
            m_clear.shown.hide();
            m_bet.shown.hide();
            // The pop-up goes together with its OK handler, which would otherwise still act after
            // betting has closed.
            m_context.messages.lowBalancePopup.hide();
            m_context.messages.lowBalanceOk.disarm();
            setWinAmount(Points());
            break;
        case Rules::Game::HorseRace:
            // The states are put out here because refreshCommandStates() does nothing once the
            // controls are disarmed.
            m_double.setOn(false);
            m_clear.setOn(false);
            m_repeat.setOn(false);
            m_bet.setOn(false);
            break;
        case Rules::Game::Reel:
            setWinAmount(Points());
            break;
    }
    emit changed();
}

// --- Controls.

PositionControl& BettingBoard::position(int index) {
    return *m_positionControls.at(std::size_t(index));
}

Toggle& BettingBoard::chip(int index) {
    return *m_chipControls.at(std::size_t(index));
}

Action& BettingBoard::group(int index) {
    return *m_groupControls.at(std::size_t(index));
}

Action& BettingBoard::groupRemove(int index) {
    return *m_groupRemoveControls.at(std::size_t(index));
}

Action& BettingBoard::random(int index) {
    return *m_randomControls.at(std::size_t(index));
}

// --- Helpers.

void BettingBoard::emptyPositions() {
    // The sent count belongs to the stakes being removed. If it were kept, stakes placed next
    // would be counted as partly bought.
    m_sentDraws = 0;
    for (int i = 0; i < int(m_positions.size()); ++i) {
        BetPosition& target = m_positions[i];
        target.value = Points();
        target.betArray.clear();
        writePosition(i);
    }
}

// The pricing is cleared before the signal goes out, so a listener already sees normal pricing.
// Nothing is emitted when no advance pricing was on, which lets resets call this freely.
void BettingBoard::endAdvancePricing() {
    const bool wasOn = m_advance || !m_advanceDraws.isEmpty();
    m_advance = false;
    m_advanceDraws.clear();
    if (wasOn)
        emit advancePricingEnded();
}

// Tells the operator in the game's own way why a chip or command was refused. The wheel and the
// reel speak only about a short balance and pass over a position limit in silence; the horse race
// has a text for both.
void BettingBoard::refuse(Refusal refusal) {
    RoundMessages& messages = m_context.messages;
    switch (m_rules->game) {
        case Rules::Game::Wheel:
            if (refusal == Refusal::ShortBalance) {
                messages.lowBalancePopup.show();
                messages.lowBalanceOk.arm([this, &messages] {
                    messages.lowBalancePopup.hide();
                    messages.lowBalanceOk.disarm();
                    topUpGivesWay();
                });
                messages.banner.play(BannerState::TopUp);
                // Records the total at the time of the refusal. The afterChange() that follows a
                // refused chip finds the same total and leaves the banner standing; it gives way
                // once the total differs.
                m_stakesAtTopUp = totalBet();
            }
            break;
        case Rules::Game::HorseRace:
            messages.box.show(refusal == Refusal::ShortBalance
                                  ? QStringLiteral("Not enough balance")
                                  : QStringLiteral("Maximum bet amount reached"),
                              MessageTone::Error);
            break;
        case Rules::Game::Reel:
            if (refusal == Refusal::ShortBalance)
                messages.infoLine.setText(QStringLiteral("Insufficient Balance"),
                                          MessageTone::Error);
            break;
    }
}

void BettingBoard::play(std::optional<SoundRole> role) {
    if (role)
        m_context.sounds.play(*role);
}

// The link from a position's record to its control, needed after each change of its value. The
// signal goes out even if the stake is the same as before.
void BettingBoard::writePosition(int position) {
    const BetPosition& target = m_positions.at(position);
    PositionControl& control = *m_positionControls.at(std::size_t(position));
    control.stake.setText(stakeText(target.value));
    control.setOn(target.value > Points());
    emit positionChanged(position);
}

void BettingBoard::writeTotals() {
    const GameProfile& profile = m_context.profile;
    m_totalBetText.setText(profile.formatMoney(totalBet()));
    m_balanceText.setText(profile.formatMoney(balance()));
}

void BettingBoard::applyShowRules() {
    switch (m_rules->game) {
        case Rules::Game::Wheel: {
            // While betting is open the wheel shows exactly the commands that can act: Clear,
            // Double and Bet with stakes on the board, Repeat on an empty board it can refill.
            if (!m_armed)
                return;
            const bool staked = totalBet() > Points();
            m_clear.shown.set(staked);
            m_double.shown.set(staked);
            m_bet.shown.set(staked);
            // Repeat needs a zero total, so it never stands beside Clear, Double and Bet.
            m_repeat.shown.set(repeatAvailable());
            break;
        }
        case Rules::Game::Reel:
            m_repeat.shown.set(repeatAvailable());
            break;
        case Rules::Game::HorseRace:
            break;
    }
}

// For the horse race these states are more than looks: doubleBoard(), clearBoard() and
// repeatBoard() return at once when their button is not lit.
void BettingBoard::refreshCommandStates() {
    if (!m_rules->horseRace() || !m_armed)
        return;
    // Close to the end of betting the states are left as they are.
    if (!m_context.secondsRemaining ||
        m_context.secondsRemaining() <= RoundTimes::kReopenMinimumSeconds)
        return;
    const Points total = totalBet();
    // Doubling costs the present total once more, so 40 staked needs 40 still in the balance.
    m_double.setOn(total > Points() && total <= balance());
    m_clear.setOn(total > Points());
    m_bet.setOn(total > Points());
    m_repeat.setOn(repeatAvailable());
}

void BettingBoard::showChipSelection() {
    const QList<int>& values = m_context.profile.chipValues;
    for (int i = 0; i < int(m_chipControls.size()); ++i)
        m_chipControls[i]->setOn(Points::whole(values.at(i)) == m_coinValue);
}

// Replaces the top-up banner only if it is still the one showing, so another banner state is not
// overwritten. With 20 seconds or fewer left the last-chance banner follows; with more, or without
// a clock callback, the invitation to place chips does.
void BettingBoard::topUpGivesWay() {
    MessageBanner& banner = m_context.messages.banner;
    if (banner.state() != BannerState::TopUp)
        return;
    const bool lastChance =
        m_context.secondsRemaining && m_context.secondsRemaining() <= RoundTimes::kLastChanceSecond;
    banner.play(lastChance ? BannerState::LastChance : BannerState::PlaceChip);
}

// The common last step of a change. Stakes, pricing and sent count have to be final before it
// runs, because the totals and the button rules are worked out from them here.
void BettingBoard::afterChange() {
    // The top-up request is answered once the board holds something else.
    if (totalBet() != m_stakesAtTopUp)
        topUpGivesWay();
    writeTotals();
    applyShowRules();
    refreshCommandStates();
    emit changed();
}

}  // namespace velmora
