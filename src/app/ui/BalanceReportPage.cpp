/*
 * Lays out the balance report over the lobby and keeps its table in step with the model. The
 * constructor places the controls at fixed spots and ties them to the actions, dates and texts of
 * BalanceReportModel, so this class holds no report state of its own. Updates come back by two
 * routes: the page number and the information line follow their bindings, while the table is
 * refilled by showRows when the model emits rowsChanged.
 */
#include "app/ui/BalanceReportPage.h"

#include "app/BalanceReportModel.h"
#include "pages/ui/DateFieldItem.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/RowListItem.h"
#include "ui/Theme.h"

namespace velmora {

BalanceReportPage::BalanceReportPage(BalanceReportModel& model, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent), m_model(model) {
    setModal(true);
    // Lifts the page above the lobby's cards and buttons, which are its siblings and get no such
    // value from the lobby.
    setZValue(100);
    bind(&model.page());

    addHeading(QStringLiteral("Balance report"), 600, model.closeButton(),
               QStringLiteral("closePage"));

    // Captions are fixed text, so they are set once and not bound. The page is their parent and
    // deletes them with itself; the returned pointer can be ignored.
    auto caption = [this](const QRectF& rect, const QString& text) {
        auto* label = new LabelItem(rect, theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                                    theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
        label->setText(text);
        return label;
    };

    constexpr qreal kFieldsTop = 80;
    constexpr qreal kListTop = 144;
    constexpr qreal kPagingHeight = 48;
    // With kHeight 640 this gives 568. The list then gets 568 - 16 - 144 = 408 units of height,
    // which leaves a gap of 16 above the paging row.
    constexpr qreal kPagingTop = kHeight - 24 - kPagingHeight;

    // The list first, so that the calendars dropping over it are drawn above it. It takes the
    // whole rows that fit above the paging row; Previous and Next page through the rest.
    m_list = new RowListItem(
        {QStringLiteral("Date"), QStringLiteral("Credited from"), QStringLiteral("Type"),
         QStringLiteral("Amount"), QStringLiteral("Balance")},
        {264, 360, 230, 200, 200}, QSizeF(kWidth - 64, kPagingTop - 16 - kListTop), this);
    // The five column widths add up to 1254, the same as kWidth - 64, so the table has a margin of
    // 32 on both sides. A change to one column has to be made up in another.
    m_list->setPos(32, kListTop);
    // These indexes count from 0 in the order of the headings above: Amount is 3 and Balance is 4.
    // Reordering the headings means changing the constants too.
    m_list->setColumnAlignment(kAmountColumn, Qt::AlignRight);
    m_list->setColumnAlignment(kBalanceColumn, Qt::AlignRight);
    m_list->setObjectName(QStringLiteral("rows"));

    caption(QRectF(32, kFieldsTop, 56, 48), QStringLiteral("From"));
    m_from = new DateFieldItem(&model.fromDate(), 264, this);
    m_from->setPos(88, kFieldsTop);
    m_from->setObjectName(QStringLiteral("fromDate"));
    caption(QRectF(376, kFieldsTop, 40, 48), QStringLiteral("To"));
    m_to = new DateFieldItem(&model.toDate(), 264, this);
    m_to->setPos(416, kFieldsTop);
    m_to->setObjectName(QStringLiteral("toDate"));

    // The row runs on from the To field, which ends at 416 + 264 = 680: VIEW takes 712 to 872 and
    // REFRESH starts 16 further on.
    auto* view = new ButtonItem(&model.viewButton(), QStringLiteral("VIEW"), QSizeF(160, 48),
                                ButtonItem::Kind::Main, this);
    view->setPos(712, kFieldsTop);
    view->setObjectName(QStringLiteral("view"));
    auto* refresh = new ButtonItem(&model.refreshButton(), QStringLiteral("REFRESH"),
                                   QSizeF(160, 48), ButtonItem::Kind::Secondary, this);
    refresh->setPos(888, kFieldsTop);
    refresh->setObjectName(QStringLiteral("refresh"));

    m_previous = new ButtonItem(&model.previousButton(), QStringLiteral("Previous"),
                                QSizeF(160, kPagingHeight), ButtonItem::Kind::Secondary, this);
    m_previous->setPos(32, kPagingTop);
    m_previous->setObjectName(QStringLiteral("previous"));
    caption(QRectF(208, kPagingTop, 56, kPagingHeight), QStringLiteral("Page"));
    auto* pageNumber =
        new LabelItem(QRectF(256, kPagingTop, 72, kPagingHeight), theme::figureFont(36),
                      theme::textPrimary(), Qt::AlignCenter, this);
    pageNumber->bind(&model.pageText());
    pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_next = new ButtonItem(&model.nextButton(), QStringLiteral("Next"), QSizeF(160, kPagingHeight),
                            ButtonItem::Kind::Secondary, this);
    m_next->setPos(344, kPagingTop);
    m_next->setObjectName(QStringLiteral("next"));

    // Takes what is left of the paging row: 1318 - 528 - 32 = 758 wide, so it ends at 1286, level
    // with the table's right edge.
    auto* info = new LabelItem(QRectF(528, kPagingTop, kWidth - 528 - 32, kPagingHeight),
                               theme::uiFont(theme::kBodySize, QFont::Medium), theme::information(),
                               Qt::AlignLeft | Qt::AlignVCenter, this);
    info->bind(&model.info());
    info->setColourByMeaning(true);
    info->setObjectName(QStringLiteral("info"));

    // The signal reports later changes, so the rows the model already holds need the direct call
    // below; without it the table would start out unfilled.
    connect(&model, &BalanceReportModel::rowsChanged, this, &BalanceReportPage::showRows);
    showRows();
}

void BalanceReportPage::showRows() {
    m_list->setRows(m_model.rows());
}

}  // namespace velmora
