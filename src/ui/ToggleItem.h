#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

class Toggle;

// A two-state switch with its label at the right. On: green track, knob at the right with a tick.
// Off: an empty outlined track with the knob at the left.
class ToggleItem : public ControlItem {
    Q_OBJECT
public:
    ToggleItem(Toggle* toggle, QString label, const QSizeF& size, QGraphicsItem* parent = nullptr);

    bool isOn() const;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_label;
};

}  // namespace velmora
