#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "base/Controls.h"
#include "engine/GameRound.h"
#include "games/horserace/RaceCourse.h"
#include "games/horserace/Scoreboard.h"
#include "platform/FrameClock.h"
#include "platform/Scheduler.h"

namespace velmora {
class GameRoundState;
class SoundBoard;
struct Platform;
}  // namespace velmora

namespace velmora::horserace {

// The phases of the race view, in order.
enum class RacePhase {
    Hidden,      // betting: the race view is put away
    Intro,       // the race is announced; its end is the result check
    AtTheGates,  // the check found no result yet: the horses wait while the fetch has tries left
    Running,     // the gates are open, the horses run their five segments
    Finishing,   // the drawn horse is home; the finish plays up to the photo
    Complete,    // the photo is taken, the race is won
    ResultBoard  // the winner, the photo and the win
};

// The horse race on its round: the race at the round's end, its checkpoint for the result, the
// run with its live scoreboard, the photo finish, the result board and the restart of betting.
// Every position comes from the race's course and the frame clock's time; the view only draws.
class HorseRace : public QObject, public DrawPresenter {
    Q_OBJECT
public:
    // The lengths of the race view's own sequences.
    static constexpr Millis kIntro{3000};
    static constexpr Millis kFinishToPhoto{1200};
    static constexpr Millis kPhotoToComplete{1300};
    static constexpr Millis kCompleteToBoard{1000};
    static constexpr Millis kBoardToRestart{3000};
    static constexpr Millis kScoreboardRefresh{10};
    static constexpr int kGallopRepeats = 9;
    // The running cycle: frames of a figure and how long each shows.
    static constexpr int kStrideFrames = 8;
    static constexpr Millis kStrideFrame{55};
    // The photo: the whole stage at 30 %.
    static constexpr double kPhotoScale = 0.3;

    HorseRace(GameRound& round, const Platform& platform, QObject* parent = nullptr);
    ~HorseRace() override;

    GameRound& round() { return m_round; }

    // --- The race view.
    RacePhase phase() const { return m_phase; }
    bool isRaceViewShown() const { return m_phase != RacePhase::Hidden; }
    // hh:mm of the newest draw, the race view's caption.
    const QString& drawTimeCaption() const { return m_drawTime; }
    bool areHorsesShown() const { return m_horsesShown; }
    bool isScoreboardShown() const { return m_scoreboardShown; }
    bool isScoreboardRefreshing() const { return m_refresh.isActive(); }
    bool isListeningForFrames() const { return m_frameListener.isActive(); }
    // 0 to 1 through the current phase's sequence (intro, finish), from the frame clock.
    double phaseProgress() const;
    Millis phaseElapsed() const;

    // --- The horses.
    const RaceCourse& course() const { return m_course; }
    double horseX(int horse) const { return m_x.at(std::size_t(horse)); }
    bool isRunning(int horse) const { return m_running.at(std::size_t(horse)); }
    // The figure's frame of its running cycle; 0 (its first state) while it stands.
    int figureFrame(int horse) const;
    // Which of the twelve coloured figures the horse shows.
    int colourId(int horse) const { return horse; }
    bool betted(int horse) const { return m_betted.at(std::size_t(horse)); }
    PointerState pointer(int horse) const { return m_scoreboard.pointer(horse); }
    const Scoreboard& scoreboard() const { return m_scoreboard; }
    // Run time since the gates opened, by the frame clock.
    Millis runElapsed() const { return m_runElapsed; }
    // Horses with a bought bet in the coming race (purchase, start and cancel replies).
    bool carriesBet(int horse) const;

    // --- After the race.
    Visibility& photoArea() { return m_photoArea; }
    Visibility& resultBoard() { return m_resultBoard; }
    // A snapshot is held from the photo on until the screen is left; each photo replaces it.
    bool hasPhoto() const { return m_hasPhoto; }
    quint64 photosTaken() const { return m_photos; }
    int resultWinner() const { return m_resultWinner; }

    // The Info button: drawn on while betting is open; a press asks for the info panel.
    Action& infoButton() { return m_info; }

    // DrawPresenter
    void startPresentation(const DrawResult& result) override;
    void leave() override;
    void onBettingEnabled() override;
    void onResultDecoded(const DrawResult& result) override;

    void resetHorses();
    void stepFrame(Millis frameTime);

    // Each entry to the screen, after the round's set-up.
    void enter();

signals:
    void phaseChanged(RacePhase phase);
    // Each frame of the race: the horses and the view's sequences moved.
    void frameAdvanced();
    void scoreboardUpdated();
    // The photo: the view takes a snapshot of the whole stage into the photo area.
    void snapshotWanted();
    // Leaving the screen: the snapshot goes.
    void photoRemoved();
    void infoRequested();
    void betsChanged();

private:
    void runRace();
    void resultCheck();
    void gatesOpen();
    void finish();
    void photoFinish();
    void raceComplete();
    void showResultBoard();
    void restart();
    void setPhase(RacePhase phase);
    void updateScoreboard();
    Scoreboard::Positions positions() const;
    Scoreboard::Bets bets() const;
    void takeCaption(const DrawResult& result);
    void later(Millis delay, void (HorseRace::*step)());
    Millis resultWaitLimit() const;

    GameRound& m_round;
    GameRoundState& m_state;
    Scheduler& m_scheduler;
    FrameClock& m_frames;
    SoundBoard& m_sounds;

    RacePhase m_phase = RacePhase::Hidden;
    RaceCourse m_course;
    bool m_courseReady = false;
    Scoreboard m_scoreboard;
    std::array<double, kHorseCount> m_x{};
    std::array<bool, kHorseCount> m_running{};
    std::array<bool, kHorseCount> m_betted{};
    bool m_horsesShown = false;
    bool m_scoreboardShown = false;
    QString m_drawTime;

    Millis m_frameTime{0};
    Millis m_phaseStart{0};
    bool m_phaseStartPending = false;
    Millis m_runOrigin{0};
    bool m_runOriginPending = false;
    Millis m_runElapsed{0};

    Visibility m_photoArea;
    Visibility m_resultBoard;
    bool m_hasPhoto = false;
    quint64 m_photos = 0;
    int m_resultWinner = -1;
    Action m_info;

    TimerHandle m_step;
    TimerHandle m_waitLimit;
    TimerHandle m_refresh;
    TimerHandle m_frameListener;
};

}  // namespace velmora::horserace
