#include "games/wheel/ui/TurningArtworkItem.h"

#include <QPainter>
#include <cmath>

#include "ui/ArtworkCache.h"
#include "ui/ArtworkItem.h"

namespace velmora::wheel {

TurningArtworkItem::TurningArtworkItem(QString file, QString element, qreal diameter,
                                       QGraphicsItem* parent)
    : QGraphicsObject(parent),
      m_file(std::move(file)),
      m_element(std::move(element)),
      m_rect(-diameter / 2, -diameter / 2, diameter, diameter) {
    setCacheMode(NoCache);
}

void TurningArtworkItem::setAngle(qreal degrees) {
    if (degrees == m_angle)
        return;
    m_angle = degrees;
    update();
}

void TurningArtworkItem::setMotionBlur(qreal share) {
    share = qBound<qreal>(0, share, 1);
    if (share == m_motionBlur)
        return;
    m_motionBlur = share;
    if (share == 0)
        m_blended = QPixmap();  // only the spin needs it
    update();
}

void TurningArtworkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The scale of the painter without any rotation: the root of the determinant stays the same
    // at every angle.
    const QTransform t = painter->worldTransform();
    const qreal scale = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const int pixels = qMax(1, int(std::lround(m_rect.width() * scale)));
    if (m_pixmap.isNull() || m_pixmap.width() != pixels) {
        m_pixmap = ArtworkCache::shared().pixmap(m_file, m_element, QSize(pixels, pixels));
        m_resting = QPixmap();
        m_blurred = QPixmap();
        ++m_renders;
    }
    if (m_pixmap.isNull())
        return;
    if (m_motionBlur > 0) {
        m_lastAngle = m_angle;
        m_lastAt = t;
        paintTurned(painter, m_motionBlur < 1 ? blendedDrawing() : blurredDrawing());
        ++m_blurredPaints;
        return;
    }
    if (t.type() <= QTransform::TxScale) {
        // At rest (the same angle as the last paint), the turned drawing is kept as it lies on
        // the screen: a repaint of the standing wheel is one copy, not a filtered turn.
        const bool kept = !m_resting.isNull() && m_restingAngle == m_angle && m_restingAt == t;
        if (!kept && m_lastAngle == m_angle && m_lastAt == t)
            keepResting(t);
        if (!m_resting.isNull() && m_restingAngle == m_angle && m_restingAt == t) {
            copyPixmapToDevice(painter, t.mapRect(m_rect).toAlignedRect().topLeft(), m_resting);
            return;
        }
    }
    m_lastAngle = m_angle;
    m_lastAt = t;
    paintTurned(painter, m_pixmap);
}

void TurningArtworkItem::paintTurned(QPainter* painter, const QPixmap& pixmap) const {
    painter->save();
    if (m_angle != 0)
        painter->rotate(m_angle);
    paintTransformedPixmap(painter, m_rect, pixmap);
    painter->restore();
}

const QPixmap& TurningArtworkItem::blurredDrawing() {
    const int side = qMax(1, m_pixmap.width() / 2);
    if (!m_blurred.isNull() && m_blurred.width() == side)
        return m_blurred;
    // The mean of copies turned across the arc a frame sweeps at the top speed (20 degrees): each
    // copy laid over the mean of those before it with the weight that keeps the mean.
    constexpr int kCopies = 16;
    constexpr qreal kArc = 20;
    const QPixmap small =
        m_pixmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal centre = side / 2.0;
        for (int i = 0; i < kCopies; ++i) {
            painter.setOpacity(1.0 / (i + 1));
            painter.setTransform(QTransform::fromTranslate(centre, centre)
                                     .rotate(kArc * (qreal(i) / (kCopies - 1) - 0.5))
                                     .translate(-centre, -centre));
            painter.drawPixmap(0, 0, small);
        }
    }
    m_blurred = QPixmap::fromImage(std::move(image));
    return m_blurred;
}

const QPixmap& TurningArtworkItem::blendedDrawing() {
    // The blurred drawing laid over the sharp one at its share, before turning: the same look as
    // turning each and laying one over the other, for one filtered turn a frame instead of two.
    const QPixmap& blurred = blurredDrawing();
    if (m_blended.size() != m_pixmap.size()) {
        m_blended = QPixmap(m_pixmap.size());
        m_blended.fill(Qt::transparent);  // a pixmap with alpha, as the drawing has
    }
    QPainter painter(&m_blended);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, m_pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(m_motionBlur);
    paintTransformedPixmap(&painter, QRectF(m_blended.rect()), blurred);
    return m_blended;
}

void TurningArtworkItem::keepResting(const QTransform& t) {
    const QRect device = t.mapRect(m_rect).toAlignedRect();
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter offscreen(&image);
        offscreen.setWorldTransform(t * QTransform::fromTranslate(-device.left(), -device.top()));
        paintTurned(&offscreen, m_pixmap);
    }
    m_resting = QPixmap::fromImage(std::move(image));
    m_restingAngle = m_angle;
    m_restingAt = t;
}

}  // namespace velmora::wheel
