#pragma once

#include <QGraphicsObject>
#include <array>

namespace velmora {
class ArtworkItem;
}

namespace velmora::wheel {

class WheelSpin;
class TurningArtworkItem;
class CentreResultItem;
class CentreBonusItem;

// The wheel with its pointer, glow, number highlights and centre displays, drawing a WheelSpin.
// The wheel's face turns by its transform; the pointer and glow stand still above it.
class WheelItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kDiameter = 500;

    WheelItem(WheelSpin& spin, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    TurningArtworkItem* face() const { return m_face; }
    qreal faceRotation() const;

private:
    void refresh();
    void prepareStop();

    WheelSpin& m_spin;
    TurningArtworkItem* m_face;
    TurningArtworkItem* m_centreSpin;
    ArtworkItem* m_glow;
    CentreResultItem* m_centreResult;
    CentreBonusItem* m_centreBonus;
    std::array<ArtworkItem*, 10> m_highlights{};
};

}  // namespace velmora::wheel
