#include "games/horserace/HorseRace.h"

#include <algorithm>
#include <limits>

#include "base/GameProfile.h"
#include "base/Points.h"
#include "engine/BettingBoard.h"
#include "engine/GameRoundState.h"
#include "engine/RoundClock.h"
#include "platform/Platform.h"
#include "platform/SoundBoard.h"

namespace velmora::horserace {

namespace {
// The result fetch starts 5 s before the round's end; a reply can take a moment beyond its last
// wait.
constexpr int kFetchLeadSeconds = 5;
constexpr Millis kReplyGrace{3000};

QString shownTime(const QString& dateTime) {
    // The server's date-times are 19 characters; hours and minutes are characters 11 to 15.
    return dateTime.size() >= 16 ? dateTime.mid(11, 5) : dateTime;
}
}  // namespace

HorseRace::HorseRace(GameRound& round, const Platform& platform, QObject* parent)
    : QObject(parent),
      m_round(round),
      m_state(round.state()),
      m_scheduler(platform.scheduler),
      m_frames(platform.frames),
      m_sounds(platform.sounds) {
    m_x.fill(RaceCourse::kGateX);
    m_running.fill(false);
    m_betted.fill(false);
    m_round.setPresenter(this);
    m_state.addHorseBetsListener([this] { emit betsChanged(); });
    // The Info button answers with the info controls, which follow betting.
    const auto followInfo = [this](bool shown) {
        if (shown)
            m_info.arm([this] { emit infoRequested(); });
        else
            m_info.disarm();
    };
    connect(&m_round.infoControls(), &Visibility::shownChanged, this, followInfo);
    followInfo(m_round.infoControls().isShown());
}

HorseRace::~HorseRace() {
    m_round.setPresenter(nullptr);
}

bool HorseRace::carriesBet(int horse) const {
    const std::optional<Points> stake = Points::fromText(m_state.horseBets.value(horse));
    return stake && *stake > Points();
}

int HorseRace::figureFrame(int horse) const {
    if (!isRunning(horse))
        return 0;
    // Each figure starts its cycle at its own step, so the field does not run in lockstep.
    const qint64 step = m_runElapsed.count() / kStrideFrame.count() + horse * 3;
    return int(step % kStrideFrames);
}

Millis HorseRace::phaseElapsed() const {
    if (m_phaseStartPending)
        return Millis(0);
    return std::max(Millis(0), m_frameTime - m_phaseStart);
}

double HorseRace::phaseProgress() const {
    Millis length{0};
    switch (m_phase) {
        case RacePhase::Intro:
            length = kIntro;
            break;
        case RacePhase::Finishing:
            length = kFinishToPhoto;
            break;
        case RacePhase::Complete:
            length = kCompleteToBoard;
            break;
        default:
            return m_phase == RacePhase::Hidden ? 0.0 : 1.0;
    }
    return std::clamp(double(phaseElapsed().count()) / double(length.count()), 0.0, 1.0);
}

Scoreboard::Positions HorseRace::positions() const {
    return m_x;
}

Scoreboard::Bets HorseRace::bets() const {
    return m_betted;
}

void HorseRace::setPhase(RacePhase phase) {
    m_phase = phase;
    m_phaseStartPending = true;
    emit phaseChanged(phase);
}

void HorseRace::later(Millis delay, void (HorseRace::*step)()) {
    m_step = m_scheduler.once(delay, [this, step] {
        // A delayed step does nothing once the horse-race screen is gone.
        if (m_round.shown())
            (this->*step)();
    });
}

// ---------------------------------------------------------------------------------------------

void HorseRace::enter() {
    m_step.cancel();
    m_waitLimit.cancel();
    m_refresh.cancel();
    m_frameListener.cancel();
    m_courseReady = false;
    resetHorses();
}

void HorseRace::resetHorses() {
    for (int horse = 0; horse < kHorseCount; ++horse) {
        m_betted[std::size_t(horse)] = false;
        m_running[std::size_t(horse)] = false;
        m_x[std::size_t(horse)] = RaceCourse::kGateX;
    }
    m_runElapsed = Millis(0);
    m_scoreboard = Scoreboard();
    m_horsesShown = false;
    m_scoreboardShown = false;
    m_photoArea.hide();
    m_resultBoard.hide();
    m_round.closeWinPopup();
    setPhase(RacePhase::Hidden);
    emit scoreboardUpdated();
    emit frameAdvanced();
}

void HorseRace::leave() {
    m_step.cancel();
    m_waitLimit.cancel();
    m_refresh.cancel();
    m_frameListener.cancel();
    m_running.fill(false);
    m_x.fill(RaceCourse::kGateX);
    m_horsesShown = false;
    m_scoreboardShown = false;
    m_photoArea.hide();
    m_resultBoard.hide();
    if (m_hasPhoto) {
        m_hasPhoto = false;
        emit photoRemoved();
    }
    setPhase(RacePhase::Hidden);
}

void HorseRace::onBettingEnabled() {
    resetHorses();
}

void HorseRace::onResultDecoded(const DrawResult& result) {
    const std::optional<RaceCourse> course =
        RaceCourse::build(result.racePositions, result.winNumber);
    m_courseReady = course.has_value();
    if (course)
        m_course = *course;
    takeCaption(result);
    if (m_phase == RacePhase::AtTheGates)
        resultCheck();
}

void HorseRace::takeCaption(const DrawResult& result) {
    // Without history lists the caption keeps the draw time it has.
    if (result.hasHistory)
        m_drawTime = shownTime(result.historyTimes.value(0));
}

void HorseRace::startPresentation(const DrawResult& result) {
    Q_UNUSED(result);
    runRace();
}

// 1. The start: the horses put away, the race view announced with its caption, the scoreboard set
// up and refreshed from now on.
void HorseRace::runRace() {
    m_step.cancel();
    m_waitLimit.cancel();
    m_running.fill(false);
    m_horsesShown = false;
    m_scoreboardShown = false;
    if (!m_round.hasResult())
        m_drawTime.clear();
    else if (m_round.result().hasHistory)
        m_drawTime = shownTime(m_round.result().historyTimes.value(0));
    setPhase(RacePhase::Intro);
    m_frameListener = m_frames.onFrame([this](Millis frameTime) { stepFrame(frameTime); });
    m_scoreboard.setUp(positions(), bets());
    emit scoreboardUpdated();
    m_refresh = m_scheduler.repeat(kScoreboardRefresh, std::numeric_limits<int>::max(),
                                   [this](int) { updateScoreboard(); });
    m_sounds.play(SoundRole::RaceStart);
    later(kIntro, &HorseRace::resultCheck);
}

Millis HorseRace::resultWaitLimit() const {
    // The fetch asks from 5 s before the round's end, its tries each a wait apart: the check waits
    // at the gates until its last try could have been answered. The fetch closes the screen
    // itself when its tries run out, so this only bounds a fetch that never ends.
    const GameProfile& profile = m_round.profile();
    const Millis budget(1000 *
                        (profile.resultTries * profile.waitRetrySeconds - kFetchLeadSeconds));
    return std::max(Millis(0), budget + kReplyGrace - kIntro);
}

// 2. The result check: go with the result; without one, wait at the gates while the fetch can
// still bring it, and close the screen when it cannot.
void HorseRace::resultCheck() {
    if (m_phase != RacePhase::Intro && m_phase != RacePhase::AtTheGates)
        return;
    if (m_round.hasResult() && m_courseReady) {
        m_waitLimit.cancel();
        gatesOpen();
        return;
    }
    if (m_phase == RacePhase::Intro) {
        setPhase(RacePhase::AtTheGates);
        m_waitLimit = m_scheduler.once(resultWaitLimit(), [this] {
            if (m_round.shown() && m_phase == RacePhase::AtTheGates)
                m_round.closeGame(LeaveReason::DrawNotReceived);
        });
        return;
    }
}

// 3 and 4. The gates open and the field runs.
void HorseRace::gatesOpen() {
    m_sounds.play(SoundRole::GatesOpen);
    m_sounds.play(SoundRole::Gallop, kGallopRepeats);
    m_scoreboardShown = true;
    m_horsesShown = true;
    for (int horse = 0; horse < kHorseCount; ++horse) {
        m_running[std::size_t(horse)] = true;
        m_betted[std::size_t(horse)] = carriesBet(horse);
        m_x[std::size_t(horse)] = RaceCourse::kGateX;
    }
    m_runElapsed = Millis(0);
    m_runOriginPending = true;
    setPhase(RacePhase::Running);
    updateScoreboard();
}

void HorseRace::stepFrame(Millis frameTime) {
    m_frameTime = frameTime;
    if (m_phaseStartPending) {
        m_phaseStart = frameTime;
        m_phaseStartPending = false;
    }
    if (m_phase == RacePhase::Running) {
        if (m_runOriginPending) {
            m_runOrigin = frameTime;
            m_runOriginPending = false;
        }
        m_runElapsed = std::min(frameTime - m_runOrigin, RaceCourse::kRunLength);
        m_x = m_course.positions(m_runElapsed);
        if (m_runElapsed >= RaceCourse::kRunLength) {
            emit frameAdvanced();
            finish();
            return;
        }
    }
    emit frameAdvanced();
}

// 5. The drawn horse is home: everyone stops where they are, the finish plays.
void HorseRace::finish() {
    m_x = m_course.positions(RaceCourse::kRunLength);
    setPhase(RacePhase::Finishing);
    later(kFinishToPhoto, &HorseRace::photoFinish);
}

// 6. The photo finish.
void HorseRace::photoFinish() {
    m_sounds.stopAll();
    m_sounds.play(SoundRole::Camera);
    m_hasPhoto = true;
    ++m_photos;
    emit snapshotWanted();
    later(kPhotoToComplete, &HorseRace::raceComplete);
}

// 7. The race is complete; one second later the result board.
void HorseRace::raceComplete() {
    m_sounds.stopAll();
    m_sounds.play(SoundRole::RaceWon);
    m_running.fill(false);
    setPhase(RacePhase::Complete);
    updateScoreboard();
    m_refresh.cancel();
    m_round.clearWinReceived();
    emit frameAdvanced();
    later(kCompleteToBoard, &HorseRace::showResultBoard);
}

// 8. The result board: the photo, the winner and the win; three seconds later the restart.
void HorseRace::showResultBoard() {
    m_frameListener.cancel();
    m_running.fill(false);
    m_resultWinner = m_course.winner();
    setPhase(RacePhase::ResultBoard);
    m_photoArea.show();
    m_resultBoard.show();
    m_round.showRaceWin();
    m_round.board().setWinAmount(m_round.result().winAmount);
    later(kBoardToRestart, &HorseRace::restart);
}

void HorseRace::restart() {
    m_round.finishRace();
}

void HorseRace::updateScoreboard() {
    m_scoreboard.update(positions(), bets());
    emit scoreboardUpdated();
}

}  // namespace velmora::horserace
