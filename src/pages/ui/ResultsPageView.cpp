/*
 * Shows the model's draws in a list below a row with the date field, the button and the message.
 * The controls work on the model's own objects, and new results come back through rowsChanged,
 * upon which showRows() hands the whole list over again. The headings and the rows each ask the
 * model about the bonus column, so its answer must not change during the view's life.
 */
#include "pages/ui/ResultsPageView.h"

#include "base/GameProfile.h"
#include "pages/ResultsPage.h"
#include "pages/ui/DateFieldItem.h"
#include "pages/ui/PageListItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

ResultsPageView::ResultsPageView(ResultsPage& model, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_model(model), m_size(size) {
    setFlag(ItemHasNoContents);
    const bool reel = model.hasBonusColumn();
    // The list first, so that the calendar dropping over it is drawn above it.
    QStringList headings{QStringLiteral("Draw time"), QStringLiteral("Result")};
    // One width per heading; both sets add up to 800.
    QList<qreal> widths{320, 480};
    if (reel) {
        headings.append(QStringLiteral("Bonus"));
        widths = {320, 240, 240};
    }
    // The top 72 are left to the controls, which are 48 high: a page of 596 gives a list of 524.
    m_list = new PageListItem(headings, widths, QSizeF(size.width(), size.height() - 72), this);
    m_list->setPos(0, 72);
    m_list->setObjectName(QStringLiteral("results"));

    addCaption(this, QRectF(0, 0, 56, 48), QStringLiteral("Date"), theme::kLabelSize);
    m_date = new DateFieldItem(&model.date(), 264, this);
    m_date->setPos(64, 0);
    m_date->setObjectName(QStringLiteral("resultsDate"));
    auto* view = new ButtonItem(&model.viewButton(), QStringLiteral("VIEW"), QSizeF(160, 48),
                                ButtonItem::Kind::Main, this);
    view->setPos(360, 0);
    view->setObjectName(QStringLiteral("view"));
    auto* message = new LabelItem(QRectF(552, 0, size.width() - 552, 48),
                                  theme::uiFont(theme::kBodySize, QFont::Medium), theme::error(),
                                  Qt::AlignLeft | Qt::AlignVCenter, this);
    message->bind(&model.message());
    message->setObjectName(QStringLiteral("message"));

    connect(&model, &ResultsPage::rowsChanged, this, &ResultsPageView::showRows);
    // The model may hold rows already, and no signal would announce those.
    showRows();
}

void ResultsPageView::showRows() {
    QList<QStringList> rows;
    for (const ResultsPage::Row& row : m_model.rows()) {
        // The cells must stand in the same order as the constructor's headings.
        QStringList texts{row.drawTime, row.result};
        if (m_model.hasBonusColumn())
            texts.append(row.bonus);
        rows.append(texts);
    }
    m_list->setRows(rows);
}

}  // namespace velmora
