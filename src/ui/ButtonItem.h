#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

// A push button with a text. The on look is filled with a soft glow; the off look is an outline
// only, so the two differ in more than colour. By default a button bound to a Toggle shows the on
// look while the toggle is on (paging buttons) and one bound to a plain Action while it is armed;
// a command that is lit whenever it can act says so with its LitRule.
class ButtonItem : public ControlItem {
    Q_OBJECT
public:
    enum class Kind {
        Main,       // the main action of its screen: gold
        Secondary,  // everything else: cyan accents on the panel fill
    };

    enum class LitRule {
        Default,          // a toggle while on, a plain action while armed
        WhileArmed,       // whenever it answers (the wheel's and the reel's board commands)
        WhileArmedAndOn,  // while it answers and its toggle is on (the horse race's commands)
    };

    ButtonItem(Action* action, QString text, const QSizeF& size, Kind kind = Kind::Secondary,
               QGraphicsItem* parent = nullptr);

    void setLitRule(LitRule rule);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isLit() const;

    QRectF boundingRect() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintLook(QPainter* painter, bool lit, bool down) const;

    QString m_text;
    Kind m_kind;
    LitRule m_litRule = LitRule::Default;
};

}  // namespace velmora
