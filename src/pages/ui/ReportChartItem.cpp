/*
 * Paints a grouped bar chart from the categories and series last given. setData() replaces both
 * and asks for a repaint; paint() keeps no layout between calls and works out the positions anew
 * from the data and the item's size. The legend comes first, then the value range, then the bars
 * group by group with their labels. The zero line is drawn last, so it lies over the bars.
 */
#include "pages/ui/ReportChartItem.h"

#include <QPainter>
#include <algorithm>

#include "ui/Theme.h"

namespace velmora {

namespace {

constexpr qreal kLegendHeight = 32;
constexpr qreal kCategoryHeight = 32;
constexpr qreal kValueHeight = 24;
constexpr qreal kBarGap = 8;

}  // namespace

ReportChartItem::ReportChartItem(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_size(size) {
    setFlag(ItemUsesExtendedStyleOption, false);
}

void ReportChartItem::setData(QStringList categories, QList<Series> series) {
    m_categories = std::move(categories);
    m_series = std::move(series);
    update();
}

void ReportChartItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_categories.isEmpty() || m_series.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);

    // Legend along the top.
    painter->setFont(theme::uiFont(theme::kLabelSize, QFont::DemiBold));
    qreal x = 0;
    for (const Series& s : std::as_const(m_series)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(s.colour);
        painter->drawRoundedRect(QRectF(x, 8, 16, 16), 3, 3);
        painter->setPen(theme::textSecondary());
        // Measured with the font set above, so setFont() has to come first. A name 60 wide puts
        // the next swatch 24 + 68 + 16 = 108 further on.
        const qreal width = painter->fontMetrics().horizontalAdvance(s.name) + 8;
        painter->drawText(QRectF(x + 24, 0, width, kLegendHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          s.name);
        x += 24 + width + 16;
    }

    // The value range always holds zero, so bars grow from one line.
    qint64 highest = 0;
    qint64 lowest = 0;
    for (const Series& s : std::as_const(m_series)) {
        for (const Points& value : s.values) {
            highest = std::max(highest, value.hundredths());
            lowest = std::min(lowest, value.hundredths());
        }
    }
    // Equal only when both are still zero; the range of 100 keeps yOf() from dividing by zero.
    if (highest == lowest)
        highest = lowest + 100;
    // A strip of kValueHeight stays free above and below the plot for the labels of the highest
    // and lowest bars. At a height of 400 the plot runs from 56 to 344, and the category names
    // start at 368.
    const QRectF plot(0, kLegendHeight + kValueHeight, m_size.width(),
                      m_size.height() - kLegendHeight - 2 * kValueHeight - kCategoryHeight);
    // The highest value maps to the plot's top and the lowest to its bottom. In that plot, with
    // extremes of 5000 and -1000, zero lies at 344 - 288 * 1000 / 6000 = 296.
    const auto yOf = [&](qint64 hundredths) {
        return plot.bottom() - plot.height() * qreal(hundredths - lowest) / qreal(highest - lowest);
    };
    const qreal zero = yOf(0);

    const qreal groupWidth = plot.width() / qreal(m_categories.size());
    // The bars share what the gaps leave of a group, up to 56 each: two series in a group of 100
    // get (100 - 16 - 8) / 2 = 38.
    const qreal barWidth =
        std::min<qreal>(56, (groupWidth - 2 * kBarGap - kBarGap * qreal(m_series.size() - 1)) /
                                qreal(m_series.size()));
    const qreal barsWidth =
        barWidth * qreal(m_series.size()) + kBarGap * qreal(m_series.size() - 1);
    painter->setFont(theme::uiFont(theme::kLabelSize));
    for (qsizetype c = 0; c < m_categories.size(); ++c) {
        const qreal left = plot.left() + groupWidth * qreal(c) + (groupWidth - barsWidth) / 2;
        for (qsizetype s = 0; s < m_series.size(); ++s) {
            const Series& series = m_series.at(s);
            // A series with fewer values than categories is filled up with a default Points.
            const Points value = c < series.values.size() ? series.values.at(c) : Points();
            const qreal top = yOf(value.hundredths());
            // A negative value's top lies below the zero line, so min() starts its bar at zero and
            // lets it hang down. The least height of 1 keeps a zero value visible.
            const QRectF bar(left + qreal(s) * (barWidth + kBarGap), std::min(top, zero), barWidth,
                             std::max<qreal>(std::abs(top - zero), 1));
            painter->setPen(Qt::NoPen);
            painter->setBrush(value < Points() ? theme::error() : series.colour);
            painter->drawRoundedRect(bar, 3, 3);
            painter->setPen(theme::textPrimary());
            const QRectF label =
                value < Points()
                    ? QRectF(bar.left() - 16, bar.bottom(), bar.width() + 32, kValueHeight)
                    : QRectF(bar.left() - 16, bar.top() - kValueHeight, bar.width() + 32,
                             kValueHeight);
            painter->drawText(label, Qt::AlignCenter, value.toFixed(0));
        }
        painter->setPen(theme::textSecondary());
        painter->drawText(QRectF(plot.left() + groupWidth * qreal(c),
                                 m_size.height() - kCategoryHeight, groupWidth, kCategoryHeight),
                          Qt::AlignCenter, m_categories.at(c));
    }
    painter->setPen(QPen(theme::panelBorder(), 2));
    painter->drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
}

}  // namespace velmora
