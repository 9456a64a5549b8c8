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
    setZValue(100);
    bind(&model.page());

    auto* title =
        new LabelItem(QRectF(32, 24, 600, 40), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    title->setText(QStringLiteral("Balance report"));
    auto* close = new IconButtonItem(&model.closeButton(),
                                     IconButtonItem::icon(QStringLiteral("close")), 48, this);
    close->setPos(kWidth - 24 - 48, 20);
    close->setObjectName(QStringLiteral("closePage"));

    auto caption = [this](const QRectF& rect, const QString& text) {
        auto* label = new LabelItem(rect, theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                                    theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
        label->setText(text);
        return label;
    };

    // The list first, so that the calendars dropping over it are drawn above it.
    m_list = new RowListItem(
        {QStringLiteral("Date"), QStringLiteral("Credited from"), QStringLiteral("Type"),
         QStringLiteral("Amount"), QStringLiteral("Balance")},
        {264, 312, 200, 200, 200}, QSizeF(kWidth - 64, 416), this);
    m_list->setPos(32, 160);
    m_list->setObjectName(QStringLiteral("rows"));

    caption(QRectF(32, 88, 56, 48), QStringLiteral("From"));
    m_from = new DateFieldItem(&model.fromDate(), 264, this);
    m_from->setPos(88, 88);
    m_from->setObjectName(QStringLiteral("fromDate"));
    caption(QRectF(376, 88, 40, 48), QStringLiteral("To"));
    m_to = new DateFieldItem(&model.toDate(), 264, this);
    m_to->setPos(416, 88);
    m_to->setObjectName(QStringLiteral("toDate"));

    auto* view = new ButtonItem(&model.viewButton(), QStringLiteral("VIEW"), QSizeF(160, 48),
                                ButtonItem::Kind::Main, this);
    view->setPos(712, 88);
    view->setObjectName(QStringLiteral("view"));
    auto* refresh = new ButtonItem(&model.refreshButton(), QStringLiteral("REFRESH"),
                                   QSizeF(160, 48), ButtonItem::Kind::Secondary, this);
    refresh->setPos(888, 88);
    refresh->setObjectName(QStringLiteral("refresh"));

    m_previous = new ButtonItem(&model.previousButton(), QStringLiteral("Previous"),
                                QSizeF(160, 56), ButtonItem::Kind::Secondary, this);
    m_previous->setPos(32, 600);
    m_previous->setObjectName(QStringLiteral("previous"));
    caption(QRectF(208, 600, 56, 56), QStringLiteral("Page"));
    auto* pageNumber = new LabelItem(QRectF(256, 600, 72, 56), theme::figureFont(36),
                                     theme::textPrimary(), Qt::AlignCenter, this);
    pageNumber->bind(&model.pageText());
    pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_next = new ButtonItem(&model.nextButton(), QStringLiteral("Next"), QSizeF(160, 56),
                            ButtonItem::Kind::Secondary, this);
    m_next->setPos(344, 600);
    m_next->setObjectName(QStringLiteral("next"));

    auto* info = new LabelItem(QRectF(528, 600, kWidth - 528 - 32, 56),
                               theme::uiFont(theme::kBodySize, QFont::Medium), theme::information(),
                               Qt::AlignLeft | Qt::AlignVCenter, this);
    info->bind(&model.info());
    info->setColourByMeaning(true);
    info->setObjectName(QStringLiteral("info"));

    connect(&model, &BalanceReportModel::rowsChanged, this, &BalanceReportPage::showRows);
    showRows();
}

void BalanceReportPage::showRows() {
    m_list->setRows(m_model.rows());
}

}  // namespace velmora
