/*
 * Builds the ticket history page in two layouts: the panel, where a row press selects a ticket and
 * the buttons above act, and the reel, where each row ends in two cells that act as buttons. The
 * constructor places the controls and binds them to the page model, the ticket operations and the
 * settings. Rows flow from the model through showRows() into the list, and presses return through
 * rowPressed(). Both rely on actionColumn() for the place of the reel's extra cells, so headings,
 * row texts and press handling must keep the same order.
 */
#include "pages/ui/HistoryPageView.h"

#include <QTableWidget>

#include "engine/GameSettings.h"
#include "engine/TicketOperations.h"
#include "pages/BetDetails.h"
#include "pages/HistoryPage.h"
#include "pages/ui/BetDetailsView.h"
#include "pages/ui/DateFieldItem.h"
#include "pages/ui/PageListItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/RowListItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora {

namespace {

// Used both as column headings and as the texts of the reel's row cells.
const QString kPrint = QStringLiteral("PRINT");
const QString kCancel = QStringLiteral("CANCEL");
const QString kDetails = QStringLiteral("DETAILS");

// One width per column, in heading order. The reel's last two are for the row action and Details,
// so the first eight belong to the model's own headings.
QList<qreal> columnWidths(bool panel) {
    if (panel)
        return {150, 96, 88, 80, 80, 88, 100, 120, 200, 116, 100, 116, 100};
    return {170, 110, 90, 90, 100, 120, 120, 110, 100, 100};
}

}  // namespace

HistoryPageView::HistoryPageView(HistoryPage& model, TicketOperations& operations,
                                 GameSettings& settings, bool panel, BetDetails& details,
                                 const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_model(model), m_panel(panel), m_size(size) {
    setFlag(ItemHasNoContents);
    QStringList headings = model.headings();
    if (!panel)
        headings << kPrint << kDetails;  // the row's action and its Details
    // The panel's second row of actions; the reel's page has none.
    const qreal messageTop = panel ? 120 : 64;
    const qreal listTop = messageTop + 56;
    const qreal pagingTop = size.height() - 56;
    // The list first, so that the calendars dropping over it are drawn above it.
    m_list = new PageListItem(headings, columnWidths(panel),
                              QSizeF(size.width(), pagingTop - 16 - listTop), this);
    m_list->setPos(0, listTop);
    m_list->setObjectName(QStringLiteral("tickets"));
    connect(m_list, &PageListItem::rowPressed, this, &HistoryPageView::rowPressed);

    // The caption doubles as object name and as the key for button(), so captions must be unique
    // within a layout; a repeated one would replace the earlier entry in the map.
    const auto button = [this](Action* action, const QString& text, qreal x, qreal y, qreal w,
                               ButtonItem::Kind kind = ButtonItem::Kind::Secondary) {
        auto* item = new ButtonItem(action, text, QSizeF(w, 48), kind, this);
        item->setPos(x, y);
        item->setObjectName(text);
        m_buttons.insert(text, item);
        return item;
    };
    addCaption(this, QRectF(0, 0, 56, 48), QStringLiteral("From"), theme::kLabelSize);
    auto* from = new DateFieldItem(&model.fromDate(), 240, this);
    from->setPos(64, 0);
    from->setObjectName(QStringLiteral("fromDate"));
    // The calendars drop over the list and the bet-details window.
    from->setZValue(30);
    addCaption(this, QRectF(320, 0, 40, 48), QStringLiteral("To"), theme::kLabelSize);
    auto* to = new DateFieldItem(&model.toDate(), 240, this);
    to->setPos(360, 0);
    to->setObjectName(QStringLiteral("toDate"));
    to->setZValue(30);
    button(&model.viewButton(), QStringLiteral("VIEW"), 624, 0, 136, ButtonItem::Kind::Main);
    button(&model.refreshButton(), QStringLiteral("REFRESH"), 776, 0, 152);

    if (panel) {
        // The toggles work on the settings directly, so the page keeps no copy of their state.
        auto* all =
            new ToggleItem(&settings.historyAll(), QStringLiteral("All"), QSizeF(120, 48), this);
        all->setPos(952, 0);
        all->setObjectName(QStringLiteral("all"));
        const qreal y = 64;
        button(&operations.historyReprint(), QStringLiteral("REPRINT"), 0, y, 152);
        button(&operations.historyClaim(), QStringLiteral("CLAIM"), 168, y, 136,
               ButtonItem::Kind::Main);
        button(&operations.historyCancel(), QStringLiteral("CANCEL"), 320, y, 136);
        button(&model.detailsButton(), QStringLiteral("DETAILS"), 472, y, 144);
        button(&operations.historyClaimAll(), QStringLiteral("ALL CLAIM"), 632, y, 168);
        auto* printCancel = new ToggleItem(&settings.historyPrintOnCancel(),
                                           QStringLiteral("Print cancel"), QSizeF(200, 48), this);
        printCancel->setPos(832, y);
        printCancel->setObjectName(QStringLiteral("printOnCancel"));
        auto* printClaim = new ToggleItem(&settings.historyPrintOnClaim(),
                                          QStringLiteral("Print claim"), QSizeF(200, 48), this);
        printClaim->setPos(1048, y);
        printClaim->setObjectName(QStringLiteral("printOnClaim"));
    } else {
        button(&operations.historyClaimAll(), QStringLiteral("CLAIM ALL"), 952, 0, 176,
               ButtonItem::Kind::Main);
        // The heading over the row action names the one the rows carry.
        const auto showLabel = [this, &model] {
            // The table returns null for a column without a heading item, hence the test. The list
            // must already exist when this runs.
            if (QTableWidgetItem* heading =
                    m_list->list()->table()->horizontalHeaderItem(actionColumn()))
                heading->setText(model.printLabel().isShown() ? kPrint : kCancel);
        };
        // Either label's change leads to the same check, which looks at the print label alone:
        // shown means PRINT, hidden means CANCEL. The direct call afterwards sets the heading for
        // the state at start.
        connect(&model.printLabel(), &Visibility::shownChanged, this, showLabel);
        connect(&model.cancelLabel(), &Visibility::shownChanged, this, showLabel);
        showLabel();
    }
    auto* message = new LabelItem(QRectF(0, messageTop, size.width(), 48),
                                  theme::uiFont(theme::kBodySize, QFont::DemiBold),
                                  theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    message->bind(&model.message());
    message->setObjectName(QStringLiteral("message"));

    button(&model.previousButton(), QStringLiteral("Previous"), 0, pagingTop, 160);
    addCaption(this, QRectF(176, pagingTop, 56, 48), QStringLiteral("Page"), theme::kLabelSize);
    auto* pageNumber = new LabelItem(QRectF(224, pagingTop, 72, 48), theme::figureFont(36),
                                     theme::textPrimary(), Qt::AlignCenter, this);
    pageNumber->bind(&model.pageText());
    pageNumber->setObjectName(QStringLiteral("pageNumber"));
    button(&model.nextButton(), QStringLiteral("Next"), 312, pagingTop, 160);

    // The win column is asked for in the panel only. The window starts 40 above the list's top and
    // keeps 72 free at the right.
    m_details = new BetDetailsView(details, panel, this);
    m_details->setPos(size.width() - BetDetailsView::kWidth - 72, listTop - 40);

    connect(&model, &HistoryPage::rowsChanged, this, &HistoryPageView::showRows);
    // A new selection only moves the highlight, without refilling the list.
    connect(&model, &HistoryPage::selectionChanged, m_list, &PageListItem::setHighlightedRow);
    showRows();
}

// Gives null for a caption this layout does not have.
ButtonItem* HistoryPageView::button(const QString& name) const {
    return m_buttons.value(name);
}

// The action cell comes right after the model's own columns and Details one further, so with eight
// headings they are columns 8 and 9.
int HistoryPageView::actionColumn() const {
    return int(m_model.headings().size());
}

// Refills the list, then restores colours and highlight, which both refer to the new rows. The
// action text follows the same view test as rowPressed(), so a cell reading PRINT prints and one
// reading CANCEL cancels.
void HistoryPageView::showRows() {
    QList<QStringList> rows;
    const bool reprint = m_model.view() == HistoryPage::View::ReprintList;
    for (const HistoryPage::Row& row : m_model.rows()) {
        QStringList texts = row.texts;
        if (!m_panel)
            texts << (reprint ? kPrint : kCancel) << kDetails;
        rows.append(texts);
    }
    m_list->setRows(rows);
    // Counts from 0 in the panel's columns, so this is the eighth. It must move if the model's
    // headings are reordered.
    const int statusColumn = 7;
    for (int i = 0; i < m_model.rows().size(); ++i) {
        if (m_panel) {
            // A status without a colour leaves the cell as the list drew it.
            if (const std::optional<quint32> rgb =
                    HistoryPage::statusRgb(m_model.rows().at(i).status))
                m_list->setCellColour(i, statusColumn, QColor::fromRgb(*rgb));
        } else {
            m_list->setCellColour(i, actionColumn(), theme::gold());
            m_list->setCellColour(i, actionColumn() + 1, theme::information());
        }
    }
    // The selection may not have changed along with the rows, so no signal can be relied on to set
    // the highlight again.
    m_list->setHighlightedRow(m_model.selectedRow());
}

// Row is used directly as an index into the model's rows, so the list must keep their order. In
// the panel the column does not matter.
void HistoryPageView::rowPressed(int row, int column) {
    if (m_panel) {
        m_model.selectRow(row);
        return;
    }
    // The reel's rows act through their buttons only.
    if (column == actionColumn()) {
        if (m_model.view() == HistoryPage::View::ReprintList)
            m_model.printRow(row);
        else
            m_model.cancelRow(row);
    } else if (column == actionColumn() + 1) {
        // Reached for the last cell only; presses on the ticket's own columns do nothing in the
        // reel.
        m_model.detailsOfRow(row);
    }
}

}  // namespace velmora
