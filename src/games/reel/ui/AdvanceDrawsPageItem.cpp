/*
 * Draws the advance draws page and passes its input back. Labels and buttons are bound to the
 * page's controls, while the list of draws is painted by hand. The list item keeps just its scroll
 * and the current press; it reads the rows from the page at each paint and repaints on
 * rowsChanged. A release without a drag becomes pressRow, so a tick shows through the page's own
 * row data and is not set here.
 */
#include "games/reel/ui/AdvanceDrawsPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <algorithm>

#include "games/reel/AdvanceDrawsPage.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora::reel {

namespace {
// In panel coordinates the list runs from 112 to 432, just below the quick picks, which end at 60
// + 48 = 108.
constexpr qreal kPad = 24;
constexpr qreal kListTop = 112;
constexpr qreal kListHeight = 320;
constexpr qreal kDragThreshold = 8;
}  // namespace

AdvanceDrawsPageItem::AdvanceDrawsPageItem(AdvanceDrawsPage& page, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent) {
    setObjectName(QStringLiteral("advanceDrawsPage"));
    setModal(true);
    auto* title =
        new LabelItem(QRectF(kPad, 16, 320, 40), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    title->setText(QStringLiteral("ADVANCE DRAWS"));
    addCaption(this, QRectF(kWidth - kPad - 160, 16, 104, 40), QStringLiteral("CHOSEN"),
               theme::kLabelSize, Qt::AlignRight | Qt::AlignVCenter);
    auto* count = new LabelItem(QRectF(kWidth - kPad - 48, 12, 48, 48), theme::figureFont(44),
                                theme::gold(), Qt::AlignRight | Qt::AlignVCenter, this);
    count->bind(&page.count());
    count->setObjectName(QStringLiteral("advanceCount"));

    addCaption(this, QRectF(kPad, 64, 120, 40), QStringLiteral("NEXT"));
    for (int i = 0; i < int(AdvanceDrawsPage::kQuickPicks.size()); ++i) {
        const int n = AdvanceDrawsPage::kQuickPicks.at(i);
        auto* button = new ButtonItem(&page.quickPick(i), QString::number(n), QSizeF(64, 48),
                                      ButtonItem::Kind::Secondary, this);
        // Buttons 64 wide at a step of 80 leave gaps of 16, starting at 120, 200, 280, 360 and
        // 440.
        button->setPos(kPad + 96 + i * 80, 60);
        button->setObjectName(QStringLiteral("quick pick %1").arg(n));
        m_quickPicks.append(button);
    }

    m_rows = new AdvanceDrawRowsItem(page, QSizeF(kWidth - 2 * kPad, kListHeight), this);
    m_rows->setPos(kPad, kListTop);
    m_rows->setObjectName(QStringLiteral("advanceRows"));

    // Two buttons and a gap of 16 fill the width between the pads.
    const qreal buttonWidth = (kWidth - 2 * kPad - 16) / 2;
    m_current = new ButtonItem(&page.currentPricing(), QStringLiteral("CURRENT"),
                               QSizeF(buttonWidth, 56), ButtonItem::Kind::Secondary, this);
    m_current->setPos(kPad, kHeight - kPad - 56);
    m_current->setObjectName(QStringLiteral("currentPricing"));
    m_advance = new ButtonItem(&page.advancePricing(), QStringLiteral("ADVANCE"),
                               QSizeF(buttonWidth, 56), ButtonItem::Kind::Main, this);
    m_advance->setPos(kPad + buttonWidth + 16, kHeight - kPad - 56);
    m_advance->setObjectName(QStringLiteral("advancePricing"));
    bind(&page.page());
}

AdvanceDrawRowsItem::AdvanceDrawRowsItem(AdvanceDrawsPage& page, const QSizeF& size,
                                         QGraphicsItem* parent)
    : QGraphicsObject(parent), m_page(page), m_size(size) {
    // Rows at the edges are painted partly outside the list and have to be clipped.
    setFlag(ItemClipsToShape);
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(&page, &AdvanceDrawsPage::rowsChanged, this, [this] {
        // The new list may be shorter, so the old scroll goes through the clamp again.
        setScroll(m_scroll);
        update();
    });
}

QPointF AdvanceDrawRowsItem::rowCentre(int row) const {
    // The centre of the row's check box: paint puts the box 16 across and 8 down, 24 square, hence
    // 28 and 20. Change the two together.
    return QPointF(28, row * AdvanceDrawsPageItem::kRowPitch + 20 - m_scroll);
}

void AdvanceDrawRowsItem::setScroll(qreal scroll) {
    const qreal content = m_page.rows().size() * AdvanceDrawsPageItem::kRowPitch;
    // Rows that fit the view give an upper limit of 0, which also keeps clamp's limits in order.
    // Content 500 high in a view of 320 scrolls by at most 180.
    m_scroll = std::clamp(scroll, 0.0, std::max(0.0, content - m_size.height()));
    update();
}

void AdvanceDrawRowsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::fieldFill());
    painter->drawRoundedRect(boundingRect(), theme::kControlRadius, theme::kControlRadius);
    const QList<AdvanceDrawsPage::Row>& rows = m_page.rows();
    if (rows.isEmpty()) {
        // An empty list says whether it is loading, failed or truly empty.
        const QString& failure = m_page.failure();
        painter->setPen(failure.isEmpty() ? theme::textSecondary() : theme::error());
        painter->setFont(theme::uiFont(theme::kBodySize));
        painter->drawText(boundingRect(), Qt::AlignCenter,
                          m_page.isFetching()  ? QStringLiteral("Loading the draws on sale…")
                          : !failure.isEmpty() ? failure
                                               : QStringLiteral("No draws on sale"));
        return;
    }
    const qreal pitch = AdvanceDrawsPageItem::kRowPitch;
    // Painting starts at the row cut by the top edge. With a pitch of 40 and a scroll of 100, for
    // instance, that is row 2, at -20.
    const int first = std::max(0, int(m_scroll / pitch));
    for (int i = first; i < rows.size(); ++i) {
        const qreal top = i * pitch - m_scroll;
        if (top > m_size.height())
            break;
        const AdvanceDrawsPage::Row& row = rows.at(i);
        const QRectF line(4, top + 2, m_size.width() - 8, pitch - 4);
        if (row.ticked) {
            // Set again for each row, since the row before left its text pen in the painter.
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0x22, 0xC5, 0x5E, 48));
            painter->drawRoundedRect(line, 6, 6);
        }
        const QRectF box(16, top + 8, 24, 24);
        painter->setPen(QPen(row.ticked ? theme::positive() : theme::textSecondary(), 2));
        painter->setBrush(row.ticked ? theme::positive() : Qt::NoBrush);
        painter->drawRoundedRect(box, 4, 4);
        if (row.ticked) {
            painter->setPen(QPen(theme::backgroundDeep(), 3, Qt::SolidLine, Qt::RoundCap));
            painter->drawPolyline(
                QPolygonF({box.topLeft() + QPointF(5, 12), box.topLeft() + QPointF(10, 18),
                           box.topLeft() + QPointF(19, 6)}));
        }
        painter->setPen(row.ticked ? theme::textPrimary() : theme::textSecondary());
        painter->setFont(theme::figureFont(30));
        painter->drawText(QRectF(56, top, 160, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                          row.timeText);
        painter->setFont(theme::uiFont(theme::kLabelSize));
        painter->drawText(QRectF(200, top, m_size.width() - 216, pitch),
                          Qt::AlignRight | Qt::AlignVCenter, row.draw.left(10));
    }
}

void AdvanceDrawRowsItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    m_pressY = event->pos().y();
    m_pressScroll = m_scroll;
    m_dragged = false;
    event->accept();
}

void AdvanceDrawRowsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const qreal moved = event->pos().y() - m_pressY;
    // A movement of up to 8 still counts as a press; once past that it stays a drag, even if the
    // pointer comes back.
    if (std::abs(moved) > kDragThreshold)
        m_dragged = true;
    // Counted from the scroll at the press, so the rows follow the pointer: 30 upwards from a
    // scroll of 50 gives 80.
    if (m_dragged)
        setScroll(m_pressScroll - moved);
}

void AdvanceDrawRowsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (m_dragged)
        return;
    // Adding the scroll turns a place in the view into one in the whole list: with a pitch of 40,
    // y 30 at a scroll of 100 gives 130 / 40, row 3.
    const int row = int((event->pos().y() + m_scroll) / AdvanceDrawsPageItem::kRowPitch);
    m_page.pressRow(row);
}

void AdvanceDrawRowsItem::wheelEvent(QGraphicsSceneWheelEvent* event) {
    // A usual wheel notch reports 120 and so scrolls by 40; a positive delta moves towards the
    // top.
    setScroll(m_scroll - event->delta() / 3.0);
    event->accept();
}

}  // namespace velmora::reel
