/*
 * Shows the rows of the bet-details model as a list in a window tied to the model's window state.
 * The constructor fixes the columns, with the win column present only when showsWin is set, and
 * showRows() refills the list at once and on each rowsChanged.
 */
#include "pages/ui/BetDetailsView.h"

#include "pages/BetDetails.h"
#include "pages/ui/PageListItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

BetDetailsView::BetDetailsView(BetDetails& model, bool showsWin, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent), m_model(model), m_showsWin(showsWin) {
    setZValue(20);
    bind(&model.window());
    auto* title =
        new LabelItem(QRectF(24, 16, 400, 48), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    title->setText(QStringLiteral("Bet details"));
    auto* close = new IconButtonItem(&model.closeButton(),
                                     IconButtonItem::icon(QStringLiteral("close")), 48, this);
    close->setPos(kWidth - 24 - 48, 16);
    close->setObjectName(QStringLiteral("closeDetails"));
    // The third heading must match the third text that showRows() adds under the same flag.
    QStringList headings{QStringLiteral("Position"), QStringLiteral("Stake")};
    QList<qreal> widths{220, 120};
    if (showsWin)
        headings.append(QStringLiteral("Won"));
    m_list = new PageListItem(headings, widths, QSizeF(kWidth - 48, kHeight - 96), this);
    m_list->setPos(24, 80);
    m_list->setObjectName(QStringLiteral("details"));
    connect(&model, &BetDetails::rowsChanged, this, &BetDetailsView::showRows);
    showRows();
}

// Replaces the whole list, then colours it in a second pass, because a cell must exist before its
// colour can be set.
void BetDetailsView::showRows() {
    QList<QStringList> rows;
    for (const BetDetails::Row& row : m_model.rows()) {
        QStringList texts{row.position, row.stake};
        if (m_showsWin)
            texts.append(row.won);
        rows.append(texts);
    }
    m_list->setRows(rows);
    for (int i = 0; i < m_model.rows().size(); ++i) {
        // Column 2 exists only with the win column, so the flag is tested before the row's text.
        // An empty win keeps the list's own colour.
        if (m_showsWin && !m_model.rows().at(i).won.isEmpty())
            m_list->setCellColour(i, 2, theme::positive());
    }
}

}  // namespace velmora
