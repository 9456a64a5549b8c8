/*
 * Lays out one modal panel with a row of tab buttons, a close button and four sub-pages stacked on
 * the same area. The view keeps no current tab: each tab button carries an Action of the model,
 * and each sub-page follows a Visibility of the model, which so decides what is seen. The
 * sub-pages are built once in the constructor and afterwards only shown or hidden.
 */
#include "pages/ui/InfoPanelView.h"

#include "base/GameProfile.h"
#include "pages/ui/HistoryPageView.h"
#include "pages/ui/ResultsPageView.h"
#include "pages/ui/RulesPageView.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/SpinnerItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

// An empty place of the panel's sub-page area.
class AreaItem : public QGraphicsObject {
public:
    AreaItem(const QSizeF& size, QGraphicsItem* parent) : QGraphicsObject(parent), m_size(size) {
        // Qt skips paint() for such an item, while its children are still drawn.
        setFlag(ItemHasNoContents);
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QSizeF m_size;
};

// The signal reports changes only, so the present state has to be applied first. With item as the
// connection's context, Qt drops the connection when the item is destroyed, and the lambda cannot
// run on a dead pointer.
void follow(QGraphicsObject* item, Visibility& visibility) {
    item->setVisible(visibility.isShown());
    QObject::connect(&visibility, &Visibility::shownChanged, item,
                     [item](bool shown) { item->setVisible(shown); });
}

}  // namespace

QString InfoPanelView::tabLabel(InfoPages::Tab tab) {
    switch (tab) {
        case InfoPages::Tab::Result:
            return QStringLiteral("RESULT");
        case InfoPages::Tab::GameHistory:
            return QStringLiteral("GAME HISTORY");
        case InfoPages::Tab::Rules:
            return QStringLiteral("RULES");
        case InfoPages::Tab::Report:
            return QStringLiteral("REPORT");
        case InfoPages::Tab::Unclaimed:
            return QStringLiteral("UNCLAIMED TICKETS");
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler can
    // warn when a Tab is added but not named here.
    return QString();
}

// A screen other than the horse race and the reel gets the wheel's page, a new game included until
// it has a case here.
QString InfoPanelView::rulesElement(Screen game) {
    switch (game) {
        case Screen::HorseRaceGame:
            return QStringLiteral("horserace");
        case Screen::ReelGame:
            return QStringLiteral("reel");
        default:
            return QStringLiteral("wheel");
    }
}

InfoPanelView::InfoPanelView(InfoPages& model, GameSettings& settings, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent) {
    setModal(true);
    setZValue(100);
    bind(&model.panel());

    // One width per Tab in enum order, so kTabCount must not exceed the five entries. With gaps of
    // 12 the buttons start at x 24, 212, 456, 628 and 808 and end at 1120, clear of the close
    // button at 1246.
    const QList<qreal> widths{176, 232, 160, 168, 312};
    qreal x = 24;
    for (int i = 0; i < InfoPages::kTabCount; ++i) {
        const auto tab = InfoPages::Tab(i);
        auto* button = new ButtonItem(&model.tabButton(tab), tabLabel(tab),
                                      QSizeF(widths.at(i), 56), ButtonItem::Kind::Secondary, this);
        button->setPos(x, 20);
        button->setObjectName(tabLabel(tab));
        // tab() uses the enum value as the index, so the buttons must be appended in enum order.
        m_tabs.append(button);
        x += widths.at(i) + 12;
    }
    auto* close = new IconButtonItem(&model.closeButton(),
                                     IconButtonItem::icon(QStringLiteral("close")), 48, this);
    close->setAccent(theme::error());
    close->setPos(kWidth - 24 - 48, 24);
    close->setObjectName(QStringLiteral("closePanel"));

    const QPointF origin(24, 100);
    const QSizeF area(kWidth - 48, kHeight - origin.y() - 24);
    m_results = new ResultsPageView(model.results(), area, this);
    m_results->setPos(origin);
    follow(m_results, model.results().page());
    m_history = new HistoryPageView(model.history(), model.context().operations, settings, true,
                                    model.betDetails(), area, this);
    m_history->setPos(origin);
    follow(m_history, model.history().page());
    m_rules = new RulesPageView(rulesElement(model.profile().screen), area, this);
    m_rules->setPos(origin);
    follow(m_rules, model.rulesPage());
    m_report = new AreaItem(area, this);
    m_report->setPos(origin);
    m_report->setObjectName(QStringLiteral("reportArea"));
    follow(m_report, model.reportPage());

    // Over the sub-page while its list is on its way.
    auto* loading = new PanelItem(QRectF(0, 0, 320, 176), this);
    loading->setPos((kWidth - 320) / 2, 300);
    loading->setZValue(30);
    loading->bind(&model.loading());
    m_spinner = new SpinnerItem(loading);
    m_spinner->setPos(160, 68);
    auto* text =
        new LabelItem(QRectF(0, 120, 320, 40), theme::uiFont(theme::kBodySize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignCenter, loading);
    text->setText(QStringLiteral("Loading…"));
    // Loading may already be under way, and shownChanged tells only of later changes.
    m_spinner->run(model.loading().isShown());
    connect(&model.loading(), &Visibility::shownChanged, m_spinner, &SpinnerItem::run);
}

}  // namespace velmora
