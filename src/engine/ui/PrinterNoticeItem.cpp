/*
 * Draws a bordered panel with a print icon and shows the notice text in a label beside it. The
 * label is bound to the notice, while follow() shows the item only when there is text. The panel
 * and the icon are painted here; the label is a child that paints itself.
 */
#include "engine/ui/PrinterNoticeItem.h"

#include <QPainter>

#include "base/Controls.h"
#include "ui/ArtworkItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {
constexpr qreal kIcon = 24;
constexpr qreal kPad = 12;
}  // namespace

PrinterNoticeItem::PrinterNoticeItem(TextValue& notice, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_notice(&notice), m_size(size) {
    setObjectName(QStringLiteral("printerNotice"));
    // Presses pass through to whatever lies beneath the notice.
    setAcceptedMouseButtons(Qt::NoButton);
    // Text starts after the icon: 12 + 24 + 8 = 44, so a 300 wide item leaves 300 - 44 - 12 = 244
    // for it.
    const qreal left = kPad + kIcon + 8;
    m_text = new LabelItem(QRectF(left, 4, size.width() - left - kPad, size.height() - 8),
                           theme::uiFont(theme::kLabelSize, QFont::DemiBold), theme::warning(),
                           Qt::AlignLeft | Qt::AlignVCenter, this);
    m_text->setWordWrap(true);
    m_text->bind(&notice);
    m_text->setColourByMeaning(true);
    connect(&notice, &TextValue::textChanged, this, &PrinterNoticeItem::follow);
    // The signal covers later changes only; this call hides an item created with an empty notice.
    follow();
}

QString PrinterNoticeItem::text() const {
    return m_text->text();
}

void PrinterNoticeItem::follow() {
    setVisible(m_notice && !m_notice->text().isEmpty());
}

QRectF PrinterNoticeItem::boundingRect() const {
    return QRectF(QPointF(0, 0), m_size);
}

void PrinterNoticeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(theme::warning(), 1));
    painter->setBrush(theme::panelFill());
    // Moved in by half the pen's width, so the 1 wide border stays inside boundingRect().
    painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), theme::kPanelRadius,
                             theme::kPanelRadius);
    paintArtwork(painter, IconButtonItem::icon(QStringLiteral("print")), QString(),
                 QRectF(kPad, (m_size.height() - kIcon) / 2, kIcon, kIcon));
}

}  // namespace velmora
