#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

// A round, outlined icon button (close, minimise, info, calendar, arrows, game switch). The icon is
// a drawing from the artwork; the ring has a 2-unit stroke like the icon's own lines.
class IconButtonItem : public ControlItem {
    Q_OBJECT
public:
    // The standard icons, each one drawing under :/assets/icons/.
    static QString icon(const QString& name);

    IconButtonItem(Action* action, QString iconFile, qreal diameter = 48,
                   QGraphicsItem* parent = nullptr);

    QString iconFile() const { return m_icon; }
    // The accent of the ring: white for window controls, red for close.
    void setAccent(const QColor& accent);
    // Draws the icon edge to edge inside the ring instead of at half size (game pictures).
    void setIconScale(qreal scale);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_icon;
    QColor m_accent;
    qreal m_iconScale = 0.5;
};

}  // namespace velmora
