/*
 * Runs the rounds of one game screen, from open betting through the purchase and the result to the
 * presentation and back. Clock ticks pass through the timetable to runPhase(), which starts each
 * step. A result enters at resultArrived() and the end of the count at onComplete(); in a game
 * that waits for its result, the later of the two starts the presentation. That ends in
 * drawEnded(), which reopens betting if time allows. Two counters, m_completedRounds and
 * m_presentedRounds, tell which round a reply belongs to and whether it is stale.
 */
#include "engine/GameRound.h"

#include <algorithm>
#include <limits>

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/BettingBoard.h"
#include "engine/GameRoundState.h"
#include "engine/GameSettings.h"
#include "engine/PlainPresenter.h"
#include "engine/ResultFetch.h"
#include "engine/TicketPurchase.h"
#include "engine/TimeSync.h"
#include "engine/WinPresentation.h"
#include "platform/SoundBoard.h"

namespace velmora {

GameRound::GameRound(RoundContext context, const GameProfile& profile, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_profile(profile),
      m_state(m_context.state),
      m_timetable(m_profile),
      m_money([this] { return m_board ? m_board->unbought() : Points(); }),
      m_printerNotice(m_context.scheduler, m_context.printService) {
    // The board comes before the purchase, which takes a reference to it. The ledger is built
    // earlier still, so its callback tests m_board and counts nothing as unbought until the board
    // exists.
    m_board = std::make_unique<BettingBoard>(BettingBoard::Context{
        m_profile, m_context.sounds, m_context.random, m_messages,
        [this] { return m_money.balance(); }, [this] { return timeRemaining(); }});
    m_settings =
        std::make_unique<GameSettings>(m_profile, m_context.settings, m_context.sounds, m_messages);
    m_settings->bindBetVisibility(m_board->betCommand().shown);
    connect(this, &GameRound::pagesToHide, m_settings.get(), &GameSettings::hidePage);
    m_plainPresenter = std::make_unique<PlainPresenter>(*this);
    // A round counts as presented when its number is below m_presentedRounds. Say a fetch carries
    // round 4: once the count ends and the presentation starts with its result, both counters are
    // 5, so 4 is stale, while a new fetch carrying 5 is not.
    m_fetch = std::make_unique<ResultFetch>(
        m_context, m_profile, m_money,
        ResultFetch::Hooks{.shown = [this] { return shown(); },
                           .round = [this] { return m_completedRounds; },
                           .presented = [this](quint64 round) { return round < m_presentedRounds; },
                           .arrived =
                               [this](DrawResult result, MoneyLedger::Sequence sent) {
                                   resultArrived(std::move(result), sent);
                               },
                           .close = [this](LeaveReason reason) { closeGame(reason); }});
    m_sync = std::make_unique<TimeSync>(
        m_context, m_profile,
        TimeSync::Hooks{.shown = [this] { return shown(); },
                        .round = [this] { return m_completedRounds; },
                        .runPhase = [this](RoundPhase phase) { runPhase(phase); },
                        .close = [this](LeaveReason reason) { closeGame(reason); }});
    m_purchase = std::make_unique<TicketPurchase>(
        m_context, m_profile,
        TicketPurchase::Round{.money = m_money,
                              .board = *m_board,
                              .messages = m_messages,
                              .printerNotice = m_printerNotice,
                              .nextDraw = m_nextDraw},
        TicketPurchase::Hooks{
            .shown = [this] { return shown(); },
            .round = [this] { return m_completedRounds; },
            .drawInProgress = [this] { return drawInProgress(); },
            .say = [this](Say message, const QString& ticketId) { say(message, ticketId); },
            .disableBetting = [this] { disableBetting(); },
            .resetBoard = [this](bool keepWin) { resetBoard(keepWin); },
            .reopen = [this] { reopenIfTime(false, Prompt::None); },
            .fetchResult = [this] { startResultFetch(); },
            .balanceChanged = [this] { creditChanged(); },
            .close = [this](LeaveReason reason,
                            const QString& serverText) { closeGame(reason, serverText); },
            .loginRequired = [this](const QString& why) { emit loginRequired(why); },
            .saleUncertain = [this] { emit outcomeUnknown(UncertainOperation::Sale); }});
    m_win = std::make_unique<WinPresentation>(
        WinPresentation::Context{.profile = m_profile,
                                 .scheduler = m_context.scheduler,
                                 .visits = m_context.visits,
                                 .sounds = m_context.sounds,
                                 .banner = m_messages.banner,
                                 .result = m_result},
        WinPresentation::Hooks{
            .shown = [this] { return shown(); },
            .popupOpened = [this](Points amount, bool bonus) { emit winShown(amount, bonus); },
            .ended = [this](DrawEnding ending) { drawEnded(ending); }});
    // A chip placed or removed changes the derived balance although the server's credit stays the
    // same, so the session and the listeners must be told here too.
    connect(m_board.get(), &BettingBoard::changed, this, &GameRound::creditChanged);
    // The round clock calls these only while this game's screen is shown.
    m_state.addTickListener([this](int remaining) { onTick(remaining); });
    m_state.addFinishListener([this] { onComplete(); });
}

GameRound::~GameRound() = default;

bool GameRound::buySend() const {
    return m_purchase->inFlight();
}

// False before setUp() has given a visit, and again once that visit is no longer current, whatever
// the state says.
bool GameRound::shown() const {
    return m_visit != 0 && m_context.visits.isCurrent(m_visit) && m_state.shown();
}

// Falls back to the plain presenter while no other is set, so callers need no null check.
DrawPresenter& GameRound::presenter() {
    return m_presenter ? *m_presenter : *m_plainPresenter;
}

int GameRound::timeRemaining() const {
    return m_state.secondsLeft;
}

int GameRound::timeLeft() const {
    return m_state.timeLeft();
}

int GameRound::tickCount() const {
    return m_state.tickCount();
}

int GameRound::elapsedSeconds() const {
    return m_profile.roundSeconds - timeRemaining();
}

double GameRound::timeLeftShare() const {
    return shareOfRoundLeft(timeRemaining(), m_profile);
}

bool GameRound::isClockRunning() const {
    return m_state.isClockRunning();
}

// ---------------------------------------------------------------------------------------------
// Money

void GameRound::takeCredit(Points credit, MoneyLedger::Sequence sent) {
    if (m_money.takeCredit(credit, sent))
        showMoney();
    else
        qCDebug(lcEngine) << "credit of an older request dropped";
}

void GameRound::showMoney() {
    m_board->refreshDisplays();
    creditChanged();
}

// The session is written before the signal, so a listener that reads it finds the new balance.
void GameRound::creditChanged() {
    // The lobby and the round status show the session's balance.
    m_context.session.balancePoints = balance();
    emit balanceChanged();
}

// ---------------------------------------------------------------------------------------------
// Holds

quint64 GameRound::beginHold() {
    // setUp() empties the set but does not restart the numbers, so ending a hold left from an
    // earlier visit cannot end one of the present visit.
    const quint64 hold = ++m_nextHold;
    m_holds.insert(hold);
    return hold;
}

void GameRound::endHold(quint64 hold) {
    m_holds.remove(hold);
}

// ---------------------------------------------------------------------------------------------
// Screen entry and leaving

void GameRound::setUp(VisitId visit) {
    // Set before the rest, because shown() and later() work with this number.
    m_visit = visit;
    m_winReceived = false;
    m_spinPending = false;
    m_presenting = false;
    // The round counter runs on across visits. Setting both equal makes fetches of earlier rounds
    // stale, while one for the present round still passes: with both at 7, 6 is stale and 7 is
    // not.
    m_presentedRounds = m_completedRounds;
    m_fetch->setUp(visit);
    m_sync->setUp(visit);
    m_purchase->setUp(visit);
    m_holds.clear();
    stopTimers();
    m_result = DrawResult();
    m_printerNotice.reset();
    m_win->setUp(visit);
    m_messages.infoLine.clear();
    // The ledger must hold the session's balance before the board's displays are written further
    // down, as they show the ledger's figure.
    m_money.reset(m_context.session.balancePoints);
    m_nextDraw.setText(m_state.nextDrawTime);
    if (!m_profile.entryBanner.isEmpty()) {
        m_entryBanner.setText(m_profile.entryBanner);
        m_entryBannerTimer = m_context.scheduler.once(
            Millis(m_profile.entryBannerMs),
            m_context.visits.guard(visit,
                                   std::function<void()>([this] { m_entryBanner.clear(); })));
    }

    m_settings->syncFromFlags();
    m_board->resetForEntry();
    m_board->refreshDisplays();
    creditChanged();

    // The clock shows the seed until its first tick.
    m_clockColour = ClockColour::White;
    showClock();

    // The screen can be entered at any second of a round. With too little time left betting stays
    // closed, and if the first-result second has been reached the fetch starts here, since its
    // phase may already have gone by.
    if (timeRemaining() >= RoundTimes::kReopenMinimumSeconds) {
        enableBetting(false);
        placeBetsPrompt(Prompt::Entry);
    } else {
        disableBetting();
        if (timeRemaining() <= RoundTimes::kFirstResultSecond)
            startResultFetch();
    }
}

void GameRound::leaveFrames() {
    presenter().leave();
}

// Betting is disarmed before the stakes go back, so no chip can be added to a board that is being
// emptied.
void GameRound::leavePages() {
    disableBetting();
    m_board->clearStakes();
    emit pagesToHide();
}

void GameRound::stopTimers() {
    m_fetch->stop();
    m_win->stop();
    // A banner whose timer is gone would stay up: it goes with it.
    m_entryBannerTimer.cancel();
    m_entryBanner.clear();
    m_printerNotice.stopWatching();
    m_plainPresenter->stop();
}

// Only asks for the screen to be closed. Nothing is stopped here, and the caller's code runs on
// after the signal.
void GameRound::closeGame(LeaveReason reason, const QString& serverText) {
    emit closeRequested(leaveReasonText(reason, m_profile.displayName, serverText));
}

// ---------------------------------------------------------------------------------------------
// Betting

void GameRound::enableBetting(bool keepWin) {
    // The reset comes before the controls are armed, so betting opens on a board that is already
    // in its new state. Games without this setting were reset in drawEnded().
    if (m_profile.boardResetsAsBettingOpens)
        resetBoard(keepWin);
    presenter().onBettingEnabled();
    m_board->armControls();
    m_board->betCommand().arm([this] { buyTicket(); });
    m_settings->armOnScreenToggles();
    m_ticketOperations.show();
    m_infoControls.show();
    // bettingSet goes out on every call, bettingChanged only when the state turns. A second call
    // while betting is open emits just the first.
    emit bettingSet(true);
    if (!m_bettingOpen) {
        m_bettingOpen = true;
        emit bettingChanged(true);
    }
}

void GameRound::disableBetting() {
    m_board->disarmControls();
    m_settings->disarmOnScreenToggles();
    // Hiding this also disarms the claim box, which listens to it.
    m_ticketOperations.hide();
    m_infoControls.hide();
    emit bettingSet(false);
    presenter().onBettingDisabled();
    if (m_bettingOpen) {
        m_bettingOpen = false;
        emit bettingChanged(false);
    }
}

// The presenter is told last, so what it reads from the board is the state after the reset.
void GameRound::resetBoard(bool keepWin) {
    m_board->resetBoard(keepWin);
    presenter().onBoardReset();
}

// m_spinPending covers the wait for a late result, m_presenting the show itself; between them
// there is no gap in which betting could reopen.
bool GameRound::drawInProgress() const {
    return m_presenting || m_spinPending;
}

// Does nothing when a condition fails and keeps no request for later, so each event that lifts a
// condition must call it again. A purchase reply during a draw is turned away here, and the call
// from drawEnded() then opens betting.
void GameRound::reopenIfTime(bool keepWin, Prompt prompt) {
    // A purchase in flight keeps the board closed until its reply; the draw keeps it closed until
    // its presentation ends.
    if (buySend() || drawInProgress() || timeRemaining() < RoundTimes::kReopenMinimumSeconds)
        return;
    enableBetting(keepWin);
    // Betting is open again: a closing text of the last round beside the banner would now state
    // the opposite.
    if (m_profile.messageSurface == GameProfile::MessageSurface::InfoLineAndBanner &&
        m_messages.infoLine.text() == m_profile.texts.noMoreBets)
        m_messages.infoLine.clear();
    if (prompt != Prompt::None)
        placeBetsPrompt(prompt);
}

void GameRound::placeBetsPrompt(Prompt prompt) {
    switch (prompt) {
        case Prompt::Entry:
            say(Say::PlaceBetsOnEntry);
            break;
        case Prompt::AfterNoWin:
            say(Say::PlaceBetsAfterNoWin);
            break;
        case Prompt::AfterWin:
            say(Say::PlaceBetsAfterWin);
            break;
        // Returns before the sound, so a silent reopening stays silent.
        case Prompt::None:
            return;
    }
    m_context.sounds.play(SoundRole::PlaceYourBets);
}

bool GameRound::hasInfoLine() const {
    return m_profile.hasInfoLine();
}

void GameRound::say(Say message, const QString& ticketId) {
    struct Spoken {
        QString GameProfile::RoundTexts::*text;
        MessageTone tone;
        std::optional<BannerState> banner;  // where the game has a banner
    };
    // Indexed by the value of the message, so the rows must stand in the order of Say, and a new
    // message needs its row at the same place. The member pointers let one table serve the wording
    // of every profile.
    static const Spoken kSpoken[] = {
        {&GameProfile::RoundTexts::placeBetsOnEntry, MessageTone::Info, BannerState::PlaceChip},
        {&GameProfile::RoundTexts::placeBetsAfterNoWin, MessageTone::Info, BannerState::PlaceChip},
        {&GameProfile::RoundTexts::placeBetsAfterWin, MessageTone::Info, BannerState::PlaceChip},
        {&GameProfile::RoundTexts::lastChance, MessageTone::Warning, BannerState::LastChance},
        {&GameProfile::RoundTexts::noMoreBets, MessageTone::Error, BannerState::NoMore},
        {&GameProfile::RoundTexts::minimumStake, MessageTone::Error, std::nullopt},
        {&GameProfile::RoundTexts::balanceLow, MessageTone::Warning, std::nullopt},
        {&GameProfile::RoundTexts::acceptedWithId, MessageTone::Positive, BannerState::BetAccepted},
        {&GameProfile::RoundTexts::refusedForBalance, MessageTone::Error, std::nullopt},
    };
    const Spoken& spoken = kSpoken[int(message)];
    QString text = m_profile.texts.*spoken.text;
    if (message == Say::Accepted)
        text += ticketId;
    // Tests the profile's own text, because an added ticket id would make an empty one look
    // filled. An empty text skips the line or box, but the banner below can still play.
    if (!(m_profile.texts.*spoken.text).isEmpty()) {
        if (hasInfoLine())
            m_messages.infoLine.setText(text, spoken.tone);
        else
            m_messages.box.show(text, spoken.tone);
    }
    if (spoken.banner &&
        m_profile.messageSurface == GameProfile::MessageSurface::InfoLineAndBanner) {
        const QString line =
            message == Say::Accepted ? QStringLiteral("WITH ID: ") + ticketId : QString();
        m_messages.banner.play(*spoken.banner, line);
    }
}

// ---------------------------------------------------------------------------------------------
// The clock

void GameRound::onTick(int remaining) {
    // A round that ended before its result stands at zero until the result comes.
    if (!m_spinPending && remaining < m_profile.roundSeconds)
        showClock();
    // Strictly below: at the closing second itself neither the tick sound nor this text comes from
    // here.
    if (remaining < RoundTimes::kBettingClosesSecond) {
        if (m_profile.tickSound)
            m_context.sounds.play(SoundRole::Tick);
        // Games with an info line keep saying it through the last seconds.
        if (hasInfoLine())
            m_messages.infoLine.setText(m_profile.texts.noMoreBets, MessageTone::Error);
    }
    emit clockChanged();
    // Runs last, so a message spoken by the phase replaces the info line written above instead of
    // being overwritten by it.
    runPhaseEvent(remaining);
}

void GameRound::showClock() {
    // A count below zero is shown as zero.
    const int remaining = std::max(0, timeRemaining());
    m_clockText.setText(m_profile.formatClock(remaining));
    m_clockColour = clockColourAfter(m_clockColour, remaining, m_profile);
    emit clockShown(remaining, m_clockColour);
}

void GameRound::runPhaseEvent(int second) {
    if (const std::optional<RoundPhase> phase = m_timetable.at(second))
        runPhase(*phase);
}

// Kept apart from the timetable lookup because the time sync also runs phases directly, through
// its hook.
void GameRound::runPhase(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::TimeSync:
            syncTime();
            break;
        case RoundPhase::LastChance:
            lastChance();
            break;
        case RoundPhase::AutoPurchase:
            m_purchase->autoBuy();
            break;
        case RoundPhase::BettingCloses:
            noMoreBets();
            break;
        case RoundPhase::FirstResult:
            // The stakes of a purchase in flight are the server's already.
            if (m_profile.unboughtBackAtFirstResult && !buySend())
                m_board->clearStakes();
            startResultFetch();
            break;
    }
}

void GameRound::lastChance() {
    say(Say::LastChance);
    m_context.sounds.play(SoundRole::LastChance);
}

void GameRound::noMoreBets() {
    disableBetting();
    emit pagesToHide();
    say(Say::NoMoreBets);
    m_context.sounds.play(SoundRole::NoMoreBets);
    // The timetable gives one phase for a second, so an automatic purchase due at the closing
    // second runs from here, after the controls are disarmed.
    if (m_profile.autoBuySecond == RoundTimes::kBettingClosesSecond)
        m_purchase->autoBuy();
}

void GameRound::onComplete() {
    // Counted first, because the presented mark set in startPresentation() copies this number.
    ++m_completedRounds;
    // With the result already here, or in a game that starts at the round's end, the presentation
    // begins now. Otherwise the flag leaves the start to resultArrived().
    if (m_winReceived || m_profile.drawStart == GameProfile::DrawStart::AtRoundEnd)
        startPresentation();
    else
        m_spinPending = true;
    // Asked again after the presenter has run, so that no new clock is started for a screen that
    // is no longer shown.
    if (!shown())
        return;
    m_state.startClock(m_context.scheduler, m_profile.roundSeconds);
}

void GameRound::syncTime() {
    m_sync->send();
}

void GameRound::startPresentation() {
    // Set before the presenter runs: one that ends at once clears it through drawEnded(), and
    // setting it afterwards would keep betting closed.
    m_presenting = true;
    // Presented with its result: a later reply for this round is stale. A presentation that
    // starts without one reads it at its checkpoint, and its round counts as presented after.
    if (m_profile.drawStart == GameProfile::DrawStart::WithResult)
        m_presentedRounds = m_completedRounds;
    presenter().startPresentation(m_result);
}

// ---------------------------------------------------------------------------------------------
// Purchase

void GameRound::buyTicket() {
    m_purchase->buy();
}

// ---------------------------------------------------------------------------------------------
// Draw result

void GameRound::startResultFetch() {
    m_fetch->start();
}

void GameRound::fetchResult() {
    m_fetch->fetch();
}

int GameRound::resultTriesLeft() const {
    return m_fetch->triesLeft();
}

void GameRound::resultArrived(DrawResult result, MoneyLedger::Sequence sent) {
    m_result = std::move(result);
    // A result that comes before the count ends waits behind this flag for onComplete(). One that
    // comes after finds m_spinPending set and starts the presentation below.
    m_winReceived = true;
    if (m_result.credit)
        takeCredit(*m_result.credit, sent);
    // The presenter gets the decoded values before any start, in the early and the late case
    // alike.
    presenter().onResultDecoded(m_result);
    if (m_spinPending) {
        // Late: the count already ran out; the clock's display runs again from the next tick.
        m_spinPending = false;
        startPresentation();
    }
}

// ---------------------------------------------------------------------------------------------
// What presentations call back

void GameRound::clearWinReceived() {
    // Must be called once a result has been used. With the flag still set, the next onComplete()
    // would present the old result again instead of waiting.
    m_winReceived = false;
}

TimerHandle GameRound::later(Millis delay, std::function<void()> step) {
    // The guard takes the visit at the time of this call, not the one current when the delay ends.
    return m_context.scheduler.once(delay, m_context.visits.guard(m_visit, std::move(step)));
}

void GameRound::clearSpinPending() {
    // Gives up the wait for a late result: if it still arrives it is stored, but starts no
    // presentation.
    m_spinPending = false;
}

void GameRound::showResultDisplays() {
    m_board->setWinAmount(m_result.winAmount);
    showNextDraw();
    // This is the board index as text, not the name of the position.
    m_state.lastResult = QString::number(m_result.winNumber);
}

void GameRound::showNextDraw() {
    m_nextDraw.setText(m_result.nextDraw);
    // Kept in the state as well as in the label, because setUp() fills the label from there on the
    // next entry.
    m_state.nextDrawTime = m_result.nextDraw;
    m_context.session.nextDrawTime = m_result.nextDraw;
    m_context.session.gameCount = m_result.gameNumber;
    emit gameNumberShown(m_result.gameNumber);
}

void GameRound::refillHistory() {
    // A missing list leaves the history as it was.
    if (!m_result.hasHistory)
        return;
    // The three lists are replaced together and the signal follows, so a listener never sees
    // entries of different draws side by side.
    m_state.historyResults = m_result.historyResults;
    m_state.historyTimes = m_result.historyTimes;
    m_state.historyBonuses = m_result.historyBonuses;
    emit resultDisplaysChanged();
}

void GameRound::showWinAfter(Millis delay) {
    m_win->showWinAfter(delay);
}

void GameRound::showWin() {
    m_win->showWin();
}

void GameRound::showRaceWin() {
    m_win->showRaceWin();
}

void GameRound::finishRace() {
    m_win->finishRace();
}

void GameRound::closeWinPopup() {
    m_win->closePopup();
}

void GameRound::drawEnded(DrawEnding ending) {
    // The race does its result bookkeeping here, at the end. Raising m_presentedRounds now makes
    // later replies for the earlier round stale.
    if (ending == DrawEnding::RaceRestart) {
        m_winReceived = false;
        m_state.setHorseBets({});
        showNextDraw();
        refillHistory();
        m_presentedRounds = m_completedRounds;
    }
    // The win display survives the reset after a shown win and after a race restart, and is
    // dropped only after a draw without a win.
    const bool keepWin = ending != DrawEnding::NoWin;
    if (!m_profile.boardResetsAsBettingOpens)
        resetBoard(keepWin);
    // Must be cleared before the calls below, since reopenIfTime() refuses while a draw is in
    // progress.
    m_presenting = false;
    switch (ending) {
        case DrawEnding::NoWin:
            reopenIfTime(keepWin, Prompt::AfterNoWin);
            return;
        case DrawEnding::WinShown:
            reopenIfTime(keepWin, Prompt::AfterWin);
            return;
        case DrawEnding::RaceRestart:
            reopenIfTime(keepWin, Prompt::None);
            return;
    }
}

}  // namespace velmora
