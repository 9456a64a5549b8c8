#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "games/AnimatedDisplay.h"
#include "platform/FrameClock.h"

namespace velmora::wheel {

// One box of the strip of recent draws.
struct WheelHistoryBox {
    int face = -1;            // the number's face, -1 for an empty box
    QString numberText;       // the plain number; empty when a bonus shows it instead
    QString bonusNumberText;  // the number beside a bonus badge
    int badgeState = 0;       // the multiplier above 1, or 0 for no badge
    QString drawTime;

    bool operator==(const WheelHistoryBox&) const = default;
};

// The three parallel lists of recent draws, newest first, as the server sends them.
struct WheelHistoryLists {
    QStringList results;
    QStringList times;
    QStringList bonuses;
};

// The strip of the ten newest draws and its slide after each spin: it pans from its rest position
// to the pan position, jumps back, the newest box shrinks to half and is refilled, then grows back.
// Positions come from the frame times, so a test can ask where the strip stands at any time.
class WheelHistoryStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kBoxCount = 10;
    static constexpr double kRestX = 1240.8;
    static constexpr double kPanX = 1290;
    static constexpr Millis kPanTime{400};
    static constexpr Millis kGrowTime{500};

    enum class Phase { Resting, Panning, Growing };

    explicit WheelHistoryStrip(FrameClock& frames, QObject* parent = nullptr);

    // Fills the boxes from the lists; unequal lists are shown up to the shortest, boxes past the
    // end are empty. Shows and plays the newest-box marker.
    void fill(const WheelHistoryLists& lists);
    // Starts the slide at this frame time; at its turn the boxes are refilled from next, or keep
    // what they show when the result carried no lists.
    void startSlide(Millis at, std::optional<WheelHistoryLists> next);
    // Stops a slide at once and puts the strip at rest (leaving the screen).
    void stop();
    // Where the strip stands at this frame time; called on each frame while it slides.
    void advance(Millis frameTime);

    const std::array<WheelHistoryBox, kBoxCount>& boxes() const { return m_boxes; }
    double x() const { return m_x; }
    double newestScale() const { return m_newestScale; }
    Phase phase() const { return m_phase; }
    // The marker on the newest box; hidden while the strip slides.
    AnimatedDisplay& marker() { return m_marker; }

    static WheelHistoryBox boxFor(const QString& result, const QString& time, const QString& bonus);

signals:
    void changed();

private:
    void setPosition(double x, double scale);

    FrameClock& m_frames;
    TimerHandle m_sliding;
    std::array<WheelHistoryBox, kBoxCount> m_boxes{};
    std::optional<WheelHistoryLists> m_next;
    Phase m_phase = Phase::Resting;
    Millis m_slideStart{0};
    double m_x = kRestX;
    double m_newestScale = 1.0;
    AnimatedDisplay m_marker;
};

}  // namespace velmora::wheel
