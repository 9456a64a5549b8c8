#pragma once

#include <QGraphicsObject>

namespace velmora {

class ClaimBox;
class ButtonItem;
class LabelItem;
class TextInputItem;

// The claim box of a game screen: the ticket id input with its Claim button beside it, and the
// reel game's hint over the input. Enter in the input claims as the button does, so a barcode
// scanner (which types the id and then Enter) claims a ticket with one scan.
class ClaimBoxItem : public QGraphicsObject {
    Q_OBJECT
public:
    // width: the whole box; the button takes a fixed part of it at the right.
    ClaimBoxItem(ClaimBox& model, qreal width, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    TextInputItem* input() const { return m_input; }
    ButtonItem* claimButton() const { return m_claim; }
    LabelItem* hint() const { return m_hint; }

    static constexpr qreal kHeight = 56;
    static constexpr qreal kButtonWidth = 128;
    static constexpr qreal kGap = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClaimBox& m_model;
    qreal m_width;
    TextInputItem* m_input;
    ButtonItem* m_claim;
    LabelItem* m_hint;
};

}  // namespace velmora
