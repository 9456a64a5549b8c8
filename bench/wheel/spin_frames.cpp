// Paints the wheel screen's stage at 1366 x 768 with software rendering: first a static scene
// repainted whole, then every frame of a full spin, and prints the medians and 99th percentiles of
// both. Run under Xvfb (or QT_QPA_PLATFORM=offscreen) with the window at the terminal's size.

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "games/wheel/WheelSpin.h"
#include "games/wheel/ui/ChipPileItem.h"
#include "games/wheel/ui/TurningArtworkItem.h"
#include "games/wheel/ui/WheelHistoryStripItem.h"
#include "games/wheel/ui/WheelItem.h"
#include "platform/FrameClock.h"
#include "platform/SoundBoard.h"
#include "platform/qt/QtScheduler.h"
#include "ui/ArtworkItem.h"
#include "ui/ScreenView.h"
#include "ui/Stage.h"

using namespace velmora;

namespace {

// Frames on demand, so each frame is painted and timed on its own.
class ManualFrames : public FrameClock {
public:
    struct Control : TimerHandle::Control {
        explicit Control(ManualFrames& owner) : owner(owner) {}
        void cancel() override { owner.m_step = nullptr; }
        bool isActive() const override { return bool(owner.m_step); }
        ManualFrames& owner;
    };
    TimerHandle onFrame(std::function<void(Millis)> step) override {
        m_step = std::move(step);
        return TimerHandle(std::make_unique<Control>(*this));
    }
    void frame(Millis t) {
        if (auto step = m_step)
            step(t);
    }

private:
    std::function<void(Millis)> m_step;
};

class SilentSounds : public SoundBoard {
public:
    void load(const QList<SoundRole>&) override {}
    void stopAll() override {}

protected:
    void playSound(SoundRole, int) override {}
};

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    f.worst = ms.back();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtScheduler scheduler;
    ManualFrames frames;
    SilentSounds sounds;
    wheel::WheelSpin spin(scheduler, frames, sounds);

    Stage stage(Stage::Mode::Windowed);
    auto* screen = new ScreenView;
    stage.stageScene()->addItem(screen);
    auto* wheelItem = new wheel::WheelItem(spin, screen);
    wheelItem->setPos(288, 424);
    wheel::WheelHistoryLists lists;
    for (int i = 0; i < 10; ++i) {
        lists.results << QString::number((i * 3) % 10);
        lists.times << QStringLiteral("10:%1").arg(i * 2, 2, 10, QLatin1Char('0'));
        lists.bonuses << (i % 4 == 0 ? QStringLiteral("3") : QStringLiteral("1"));
    }
    spin.enter(4, lists);
    new wheel::WheelHistoryStripItem(spin.history(), spin.animator(), 122, screen);
    // The board's numbers with piles and the chip row, as on the wheel screen.
    for (int n = 0; n < 10; ++n) {
        new ArtworkItem(
            QStringLiteral(":/assets/wheel/face-") + QString::number(n) + QStringLiteral(".svg"),
            QString(), QRectF(568 + (n % 5) * 132, 192 + (n / 5) * 124, 120, 112), screen);
        auto* pile = new wheel::ChipPileItem(screen);
        pile->setPos(568 + (n % 5) * 132 + 96, 192 + (n / 5) * 124 + 104);
        pile->setStake(Points::whole(10 + 110 * n));
    }
    const int chips[] = {1, 2, 5, 10, 50, 100, 500};
    for (int i = 0; i < 7; ++i) {
        new ArtworkItem(wheel::ChipPileItem::chipArtwork(chips[i]), QString(),
                        QRectF(574 + i * 94, 522, 72, 72), screen);
    }
    stage.resize(1366, 768);
    stage.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        stage.viewport()->repaint();  // warm the artwork cache
    }

    QElapsedTimer clock;
    std::vector<double> still;
    for (int i = 0; i < 300; ++i) {
        clock.start();
        stage.viewport()->repaint();
        still.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    std::vector<double> spinning;
    int missed = 0;
    for (int round = 0; round < 5; ++round) {
        wheel::WheelDrawResult result;
        result.winNumber = (round * 7) % 10;
        result.history = lists;
        spin.startSpin(result);
        qint64 t = 0;
        while (spin.isSpinning()) {
            t += 16;
            clock.start();
            frames.frame(Millis(t));
            QApplication::processEvents();
            stage.viewport()->repaint();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            spinning.push_back(ms);
            if (ms > 1000.0 / 60.0)
                ++missed;
        }
        spin.resetDisplays();
        spin.hideResultDisplays();
    }

    const Figures a = figures(still);
    const Figures b = figures(spinning);
    QTextStream out(stdout);
    out << "static full-stage repaint: median " << a.median << " ms, p99 " << a.p99 << " ms, worst "
        << a.worst << " ms (" << still.size() << " repaints)\n";
    out << "spin frame:                median " << b.median << " ms, p99 " << b.p99 << " ms, worst "
        << b.worst << " ms (" << spinning.size() << " frames)\n";
    out << "p99 ratio spin/static: " << b.p99 / a.p99 << " (target at most 1.5)\n";
    out << "frames over 16.7 ms: " << missed << "\n";
    out << "wheel face renders: " << wheelItem->face()->renders() << "\n";
    return 0;
}
