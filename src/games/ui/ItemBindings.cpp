#include "games/ui/ItemBindings.h"

#include <QPropertyAnimation>

#include "ui/Motion.h"

namespace velmora {

void fadeItem(QGraphicsObject* item, bool in, int ms) {
    // A fade replaces the one running: a fade out that ended after a later fade in began would
    // hide the item that should show.
    const QList<QPropertyAnimation*> running =
        item->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* earlier : running) {
        if (earlier->propertyName() == "opacity" && earlier->targetObject() == item) {
            earlier->stop();
            earlier->deleteLater();
        }
    }
    auto* animation = new QPropertyAnimation(item, "opacity", item);
    animation->setDuration(motion::duration(ms));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(item->isVisible() ? item->opacity() : 0.0);
    animation->setEndValue(in ? 1.0 : 0.0);
    if (in) {
        item->setOpacity(animation->startValue().toReal());
        item->setVisible(true);
    } else {
        QObject::connect(animation, &QPropertyAnimation::finished, item,
                         [item] { item->setVisible(false); });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void followShown(QGraphicsObject* item, Visibility& shown) {
    item->setVisible(shown.isShown());
    QObject::connect(&shown, &Visibility::shownChanged, item,
                     [item](bool visible) { item->setVisible(visible); });
}

}  // namespace velmora
