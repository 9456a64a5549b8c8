/*
 * Lays out the all-games report on a modal panel and keeps its table and chart in step with the
 * page model. The constructor builds the items once and ties buttons, date fields and message line
 * straight to the model's controls. After that, table texts and chart change only through
 * showRows(), which runs once at construction and again on each rowsChanged. It rereads rows and
 * totals from the model every time, so nothing is carried over from an earlier report. The model
 * is held by reference and must outlive the view.
 */
#include "pages/ui/AllGamesReportView.h"

#include "pages/AllGamesReportPage.h"
#include "pages/ui/DateFieldItem.h"
#include "pages/ui/ReportChartItem.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

constexpr qreal kTableLeft = 32;
constexpr qreal kTableTop = 216;
constexpr qreal kRowHeight = 48;
// The widths add up to 736, so a table starting at x 32 ends at 768, level with the message line's
// right edge and 32 short of the chart at 800. Widening a column means moving the chart too.
constexpr qreal kColumnWidths[AllGamesReportView::kColumns] = {48, 176, 104, 104, 104, 96, 104};
const char* const kHeadings[AllGamesReportView::kColumns] = {"No.",  "Game",  "Play", "Win",
                                                             "Cash", "Comm.", "NTP"};

// Builds the texts in the column order of kHeadings, so the two must be changed together. Serial
// and name are passed in because the totals line has no number and shows TOTAL as its name.
QStringList cellsOf(const GameReportRow& row, const QString& serial, const QString& name) {
    return {serial,
            name,
            row.play.toFixed(2),
            row.win.toFixed(2),
            row.cash.toFixed(2),
            row.commission.toFixed(2),
            row.ntp.toFixed(2)};
}

}  // namespace

AllGamesReportView::AllGamesReportView(AllGamesReportPage& model, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent), m_model(model) {
    setModal(true);
    setZValue(100);
    bind(&model.page());

    addHeading(QStringLiteral("All games report"), 600, model.closeButton(),
               QStringLiteral("closePage"));

    const struct {
        Action* action;
        const char* text;
    } types[] = {{&model.todayButton(), "Today"},
                 {&model.weeklyButton(), "Weekly"},
                 {&model.monthlyButton(), "Monthly"}};
    // Each button is 136 wide with a gap of 16, so they start at x 32, 184 and 336. The last ends
    // at 472, clear of the From caption at 504.
    qreal x = 32;
    for (const auto& type : types) {
        auto* button = new ButtonItem(type.action, QString::fromLatin1(type.text), QSizeF(136, 48),
                                      ButtonItem::Kind::Secondary, this);
        button->setPos(x, 88);
        button->setObjectName(QString::fromLatin1(type.text).toLower());
        x += 136 + 16;
    }

    // The table before the date fields, so the calendars dropping over it are drawn above it.
    x = kTableLeft;
    for (int column = 0; column < kColumns; ++column) {
        const Qt::Alignment alignment =
            column < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
        addCaption(this, QRectF(x, kTableTop - 40, kColumnWidths[column] - 8, 32),
                   QString::fromLatin1(kHeadings[column]), theme::kLabelSize, alignment);
        x += kColumnWidths[column];
    }
    // Three game lines and the totals line are created up front and later only change text. Game
    // lines start at y 216, 264 and 312; the totals line gets 8 extra, 216 + 3 * 48 + 8 = 368, to
    // set it apart.
    for (int row = 0; row < 4; ++row) {
        QList<LabelItem*> cells;
        x = kTableLeft;
        const bool totals = row == 3;
        for (int column = 0; column < kColumns; ++column) {
            const Qt::Alignment alignment =
                column < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
            auto* cell =
                new LabelItem(QRectF(x, kTableTop + row * kRowHeight + (totals ? 8 : 0),
                                     kColumnWidths[column] - 8, kRowHeight),
                              theme::uiFont(theme::kBodySize, totals ? QFont::Bold : QFont::Normal),
                              totals ? theme::gold() : theme::textPrimary(), alignment, this);
            cells.append(cell);
            x += kColumnWidths[column];
        }
        m_cells.append(cells);
    }

    // The chart takes what is left beside the table: 1270 - 32 - 800 = 438 wide, its top level
    // with the headings at y 176.
    m_chart = new ReportChartItem(QSizeF(kWidth - 32 - 800, 288), this);
    m_chart->setPos(800, kTableTop - 40);
    m_chart->setObjectName(QStringLiteral("chart"));

    auto caption = [this](const QRectF& rect, const QString& text) {
        auto* label = new LabelItem(rect, theme::uiFont(theme::kLabelSize, QFont::DemiBold),
                                    theme::textSecondary(), Qt::AlignLeft | Qt::AlignVCenter, this);
        label->setText(text);
    };
    caption(QRectF(504, 88, 56, 48), QStringLiteral("From"));
    m_from = new DateFieldItem(&model.fromDate(), 216, this);
    m_from->setPos(560, 88);
    m_from->setObjectName(QStringLiteral("fromDate"));
    caption(QRectF(792, 88, 40, 48), QStringLiteral("To"));
    m_to = new DateFieldItem(&model.toDate(), 216, this);
    m_to->setPos(832, 88);
    m_to->setObjectName(QStringLiteral("toDate"));
    auto* view = new ButtonItem(&model.viewButton(), QStringLiteral("VIEW"), QSizeF(160, 48),
                                ButtonItem::Kind::Secondary, this);
    view->setPos(kWidth - 32 - 160, 88);
    view->setObjectName(QStringLiteral("view"));

    auto* message =
        new LabelItem(QRectF(32, 512, 736, 40), theme::uiFont(theme::kBodySize, QFont::Medium),
                      theme::information(), Qt::AlignLeft | Qt::AlignVCenter, this);
    message->setColourByMeaning(true);
    message->bind(&model.message());
    message->setObjectName(QStringLiteral("message"));

    auto* print = new ButtonItem(&model.printButton(), QStringLiteral("PRINT"), QSizeF(200, 56),
                                 ButtonItem::Kind::Main, this);
    print->setPos(32, kHeight - 32 - 56);
    print->setObjectName(QStringLiteral("print"));

    // The signal covers later changes only, so the direct call below fills in whatever the model
    // already holds. Both come after the cells and the chart exist, as showRows() uses them.
    connect(&model, &AllGamesReportPage::rowsChanged, this, &AllGamesReportView::showRows);
    showRows();
}

// There is no range check: row must be 0 to 3 and column 0 to 6.
QString AllGamesReportView::cell(int row, int column) const {
    return m_cells.at(row).at(column)->text();
}

// Rewrites every cell, then the chart, from the model's current rows.
void AllGamesReportView::showRows() {
    const QList<GameReportRow>& rows = m_model.rows();
    for (int row = 0; row < 4; ++row) {
        QStringList texts;
        // The game test comes first, so the totals appear on the last line only while there are at
        // most three games. A line with neither a game nor totals leaves the list empty.
        if (row < rows.size())
            texts = cellsOf(rows.at(row), QString::number(rows.at(row).serial), rows.at(row).name);
        else if (row == 3 && m_model.totals())
            texts = cellsOf(*m_model.totals(), QString(), QStringLiteral("TOTAL"));
        // An empty list blanks the whole line, which removes the figures of a longer report shown
        // before.
        for (int column = 0; column < kColumns; ++column)
            m_cells[row][column]->setText(column < texts.size() ? texts.at(column) : QString());
    }

    // The table is already blanked at this point, so leaving early here skips only the chart data.
    if (rows.isEmpty()) {
        m_chart->clear();
        return;
    }
    QStringList names;
    ReportChartItem::Series sales{QStringLiteral("Sales"), theme::gold(), {}};
    ReportChartItem::Series wins{QStringLiteral("Wins"), theme::information(), {}};
    ReportChartItem::Series net{QStringLiteral("Net"), theme::positive(), {}};
    for (const GameReportRow& row : rows) {
        // Names and the three value lists grow together, one entry per row, so index i means the
        // same game in each of them. A game without a short code is labelled with its full name.
        names.append(row.shortCode.isEmpty() ? row.name : row.shortCode);
        sales.values.append(row.play);
        wins.values.append(row.win);
        net.values.append(row.ntp);
    }
    m_chart->setData(names, {sales, wins, net});
}

}  // namespace velmora
