/*
 * Lays out the sales report once and then refills its values and chart from the model. The
 * constructor ties the date fields, buttons and message line to objects reached through the model,
 * and stores each caption of the block with its value label in m_values. showBlock writes the
 * model's texts into those labels by position and turns some of them into chart series; it runs at
 * the end of construction and again on shownChanged. Whether the block is visible follows a
 * separate signal. The reel flag selects both the captions and the texts, so the two lists must
 * keep the same order.
 */
#include "pages/ui/SalesReportView.h"

#include "pages/SalesReportPage.h"
#include "pages/ui/DateFieldItem.h"
#include "pages/ui/ReportChartItem.h"
#include "ui/ButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

// Below the button row, which ends at 48, and the message line, which ends at 104. Eight lines of
// 40 take 320 of the 344 left under it.
constexpr qreal kBlockTop = 120;
constexpr qreal kLineHeight = 40;

// Groups the block's lines, so that they show and hide together.
class BlockItem : public QGraphicsObject {
public:
    BlockItem(const QRectF& rect, QGraphicsItem* parent) : QGraphicsObject(parent), m_rect(rect) {
        setFlag(ItemHasNoContents);
    }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QRectF m_rect;
};

}  // namespace

SalesReportView::SalesReportView(SalesReportPage& model, bool reel, qreal width,
                                 QGraphicsItem* parent)
    : QGraphicsObject(parent), m_model(model), m_reel(reel), m_width(width) {
    setFlag(ItemHasNoContents);

    // The block before the date fields, so the calendars dropping over it are drawn above it.
    m_block = new BlockItem(QRectF(0, kBlockTop, width, kHeight - kBlockTop), this);
    // showBlock fills these by index: a caption added or moved here needs the same change in its
    // list of texts.
    const QStringList captions =
        reel ? QStringList{QStringLiteral("From date"),  QStringLiteral("To date"),
                           QStringLiteral("Sale"),       QStringLiteral("Win"),
                           QStringLiteral("Commission"), QStringLiteral("NTP")}
             : QStringList{QStringLiteral("Name"),       QStringLiteral("Play"),
                           QStringLiteral("Win"),        QStringLiteral("Claim"),
                           QStringLiteral("Unclaim"),    QStringLiteral("End"),
                           QStringLiteral("Commission"), QStringLiteral("NTP")};
    for (int i = 0; i < captions.size(); ++i) {
        const qreal y = kBlockTop + i * kLineHeight;
        addCaption(m_block, QRectF(0, y, 176, kLineHeight), captions.at(i), theme::kLabelSize);
        // The leading lines hold words or dates and align left: two on the reel, one otherwise.
        // The figures after them align right so that their digits line up.
        const bool figure = i >= (reel ? 2 : 1);
        auto* value =
            new LabelItem(QRectF(176, y, 304, kLineHeight),
                          theme::uiFont(theme::kBodySize, QFont::DemiBold), theme::textPrimary(),
                          (figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m_block);
        // The caption is also the key that value() searches for, so rewording one breaks the
        // lookup of "Unclaim" in showBlock unless both change.
        value->setObjectName(captions.at(i));
        m_values.append({captions.at(i), value});
    }
    // The value labels end at 480, and the chart takes what remains after a gap of 64. A view 1200
    // wide gives a chart of 656 by 344, so the width has to be well above 544.
    m_chart = new ReportChartItem(QSizeF(width - 544, kHeight - kBlockTop), m_block);
    m_chart->setPos(544, kBlockTop);
    m_chart->setObjectName(QStringLiteral("chart"));

    auto caption = [this](const QRectF& rect, const QString& text) {
        auto* label = new LabelItem(rect, theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                                    theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
        label->setText(text);
    };
    caption(QRectF(0, 0, 56, 48), QStringLiteral("From"));
    m_from = new DateFieldItem(&model.fromDate(), 216, this);
    m_from->setPos(56, 0);
    m_from->setObjectName(QStringLiteral("fromDate"));
    caption(QRectF(288, 0, 40, 48), QStringLiteral("To"));
    auto* to = new DateFieldItem(&model.toDate(), 216, this);
    to->setPos(328, 0);
    to->setObjectName(QStringLiteral("toDate"));

    // x runs along the button row. VIEW at 568 puts the print button at 720, and the reel's wider
    // one then puts RESULT at 936.
    qreal x = 568;
    auto* view = new ButtonItem(&model.viewButton(), QStringLiteral("VIEW"), QSizeF(136, 48),
                                ButtonItem::Kind::Secondary, this);
    view->setPos(x, 0);
    view->setObjectName(QStringLiteral("view"));
    x += 136 + 16;
    auto* print = new ButtonItem(&model.printButton(),
                                 reel ? QStringLiteral("PRINT REPORT") : QStringLiteral("PRINT"),
                                 QSizeF(reel ? 200 : 136, 48), ButtonItem::Kind::Main, this);
    print->setPos(x, 0);
    print->setObjectName(QStringLiteral("print"));
    x += (reel ? 200 : 136) + 16;
    if (reel) {
        auto* result = new ButtonItem(&model.resultButton(), QStringLiteral("RESULT"),
                                      QSizeF(136, 48), ButtonItem::Kind::Secondary, this);
        result->setPos(x, 0);
        result->setObjectName(QStringLiteral("result"));
    }

    auto* message =
        new LabelItem(QRectF(0, 64, width, 40), theme::uiFont(theme::kBodySize, QFont::Medium),
                      theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    message->setColourByMeaning(true);
    message->bind(&model.message());
    message->setObjectName(QStringLiteral("message"));

    // The connection brings later changes only, so the present state is applied by hand first.
    m_block->setVisible(model.block().isShown());
    // The block is the context object, so the connection ends with it and the captured pointer
    // cannot outlive it.
    connect(&model.block(), &Visibility::shownChanged, m_block,
            [block = m_block](bool shown) { block->setVisible(shown); });
    connect(&model, &SalesReportPage::shownChanged, this, &SalesReportView::showBlock);
    // This has to come last, because it uses the value labels and the chart created above.
    showBlock();
}

// Returns null for a caption that this layout lacks, such as "Unclaim" on the reel, so callers
// must check the result.
LabelItem* SalesReportView::value(const QString& caption) const {
    for (const auto& [name, label] : m_values) {
        if (name == caption)
            return label;
    }
    return nullptr;
}

void SalesReportView::showBlock() {
    const SalesReportPage::Block& block = m_model.shown();
    const QStringList texts =
        m_reel ? QStringList{block.fromDate, block.toDate,     block.play,
                             block.win,      block.commission, block.ntp}
               : QStringList{block.name,    block.play, block.win,        block.claim,
                             block.unclaim, block.end,  block.commission, block.ntp};
    // Both bounds are checked, so lists of different length would leave labels unfilled rather
    // than read past an end.
    for (int i = 0; i < m_values.size() && i < texts.size(); ++i)
        m_values.at(i).second->setText(texts.at(i));
    // The label is reused from report to report, so the normal colour has to be set back as well
    // when nothing is outstanding.
    if (LabelItem* unclaim = value(QStringLiteral("Unclaim")))
        unclaim->setColor(block.unclaimOutstanding ? QColor(SalesReportPage::unclaimColour())
                                                   : theme::textPrimary());

    // Without a play figure there is nothing to plot, and clearing keeps the previous report's
    // chart from staying beside the new texts.
    if (block.play.isEmpty()) {
        m_chart->clear();
        return;
    }
    // A text that does not parse is charted as a default Points value, so one unreadable figure
    // does not hold back the other series.
    const auto points = [](const QString& text) {
        return Points::fromText(text).value_or(Points());
    };
    QList<ReportChartItem::Series> series{
        {QStringLiteral("Played"), theme::gold(), {points(block.play)}},
        {QStringLiteral("Won"), theme::information(), {points(block.win)}}};
    // The third series follows the lines on show: the reel has no unclaimed figure and plots its
    // NTP instead.
    if (m_reel)
        series.append({QStringLiteral("Net"), theme::positive(), {points(block.ntp)}});
    else
        series.append({QStringLiteral("Unclaimed"),
                       QColor(SalesReportPage::unclaimColour()),
                       {points(block.unclaim)}});
    // There is one group, matching the single value that each series carries.
    m_chart->setData({QString()}, series);
}

}  // namespace velmora
