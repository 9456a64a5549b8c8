/*
 * Lays out a ticket id input, a claim button and a hint label, and ties them to the claim box
 * model. Enter goes to the model's submit(), and the button works through the model's claim
 * control. A press in the input is reported to the model through an event filter, and the model's
 * hint state in turn shows or hides the label.
 */
#include "engine/ui/ClaimBoxItem.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "engine/ClaimBox.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/TextInputItem.h"
#include "ui/Theme.h"

namespace velmora {

ClaimBoxItem::ClaimBoxItem(ClaimBox& model, qreal width, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_model(model), m_width(width) {
    // The input takes what the button and the gap leave: a width of 400 gives 400 - 128 - 8 = 264,
    // and the button starts at 272. In a narrow box kMinHit is the least width.
    const qreal inputWidth = std::max<qreal>(theme::kMinHit, width - kButtonWidth - kGap);
    m_input = new TextInputItem(&model.ticketId(), QSizeF(inputWidth, kHeight),
                                TextInputItem::Echo::Normal, this);
    m_input->setObjectName(QStringLiteral("claimTicketId"));
    // The press lands on the inner line edit, so the filter sits there and not on m_input.
    m_input->lineEdit()->installEventFilter(this);
    connect(m_input, &TextInputItem::submitted, &model, &ClaimBox::submit);
    // Games without the hint overlay still say what the field is for.
    if (!model.hasHint())
        m_input->setPlaceholder(QStringLiteral("Ticket id"));

    m_claim = new ButtonItem(&model.claim(), QStringLiteral("Claim"), QSizeF(kButtonWidth, kHeight),
                             ButtonItem::Kind::Secondary, this);
    m_claim->setObjectName(QStringLiteral("claimButton"));
    m_claim->setPos(inputWidth + kGap, 0);

    // Over the input but never in the way of a press: the press reaches the input, which hides it.
    m_hint = new LabelItem(QRectF(16, 0, inputWidth - 32, kHeight), theme::uiFont(theme::kBodySize),
                           theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_hint->setObjectName(QStringLiteral("claimHint"));
    m_hint->setText(QStringLiteral("Scan or type a ticket id"));
    m_hint->setAcceptedMouseButtons(Qt::NoButton);
    m_hint->setZValue(1);
    // Set once by hand, since the signal below reports only later changes.
    m_hint->setVisible(model.hint().isShown());
    connect(&model.hint(), &Visibility::shownChanged, m_hint,
            [hint = m_hint](bool shown) { hint->setVisible(shown); });
}

QRectF ClaimBoxItem::boundingRect() const {
    return QRectF(0, 0, m_width, kHeight);
}

// Empty because the child items draw themselves.
void ClaimBoxItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

bool ClaimBoxItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input->lineEdit() && event->type() == QEvent::MouseButtonPress)
        m_model.inputPressed();
    // The press is only observed: the base class's answer is returned, so the line edit still gets
    // it.
    return QGraphicsObject::eventFilter(watched, event);
}

}  // namespace velmora
