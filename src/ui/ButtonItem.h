#pragma once

#include <QString>

#include "ui/ControlItem.h"

namespace velmora {

// A push button with a text. The on look is filled with a soft glow; the off look is an outline
// only, so the two differ in more than colour. A button bound to a Toggle shows the on look while
// the toggle is on (paging buttons); one bound to a plain Action shows it while armed.
class ButtonItem : public ControlItem {
    Q_OBJECT
public:
    enum class Kind {
        Main,       // the main action of its screen: gold
        Secondary,  // everything else: cyan accents on the panel fill
    };

    ButtonItem(Action* action, QString text, const QSizeF& size, Kind kind = Kind::Secondary,
               QGraphicsItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isLit() const;

    QRectF boundingRect() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintLook(QPainter* painter, bool lit, bool down) const;

    QString m_text;
    Kind m_kind;
};

}  // namespace velmora
