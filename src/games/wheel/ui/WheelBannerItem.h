#pragma once

#include <QGraphicsObject>

#include "engine/RoundMessages.h"

namespace velmora {
class AnimatedDisplay;
class FrameAnimator;
}  // namespace velmora

namespace velmora::wheel {

// The message banner with its named states: each state has its own colour and sign, so the
// operator tells them apart at a glance, with its text in large letters. A new play slides it in.
class WheelBannerItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 480;
    static constexpr qreal kHeight = 72;

    WheelBannerItem(MessageBanner& banner, AnimatedDisplay& entrance, FrameAnimator& animator,
                    QGraphicsItem* parent = nullptr);

    BannerState state() const { return m_banner.state(); }
    // The banner's words for a state; the dynamic state and the accepted ticket add their line.
    static QString title(BannerState state);
    static QString artwork(BannerState state);

    QRectF boundingRect() const override { return QRectF(0, 0, kWidth, kHeight); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    MessageBanner& m_banner;
    AnimatedDisplay& m_entrance;
    FrameAnimator& m_animator;
    bool m_entering = false;
};

}  // namespace velmora::wheel
