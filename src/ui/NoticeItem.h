#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class Action;
class LabelItem;
class TextValue;
class Visibility;

// A notice that stays until the operator dismisses it: a warning title, a few lines of text and a
// Dismiss button, on a panel above everything else of its screen. It draws the model's values and
// forwards the press; it shows while the model's visibility says so.
class NoticeItem : public PanelItem {
    Q_OBJECT
public:
    // action, when given, is a second button left of Dismiss.
    NoticeItem(TextValue& title, TextValue& text, Visibility& visibility, Action& dismiss,
               const QString& dismissText, QGraphicsItem* parent = nullptr,
               Action* action = nullptr, const QString& actionText = QString());

    LabelItem* textLabel() const { return m_text; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    static constexpr QSizeF kSize{960, 232};

private:
    LabelItem* m_text;
};

}  // namespace velmora
