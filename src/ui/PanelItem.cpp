#include "ui/PanelItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "base/Controls.h"
#include "ui/ArtworkItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

constexpr qreal kShadowReach = 16;

// The canvas behind a modal panel: dimmed, and it takes the presses meant for what lies under it.
class Scrim : public QGraphicsItem {
public:
    explicit Scrim(QGraphicsItem* parent) : QGraphicsItem(parent) {
        setFlag(ItemStacksBehindParent);
        setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    }
    QRectF boundingRect() const override {
        // The whole canvas, in the parent's coordinates.
        return parentItem()->mapRectFromScene(
            QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight));
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        fillTranslucentRect(painter, boundingRect(), QColor(4, 8, 18, 150));
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
};

}  // namespace

PanelItem::PanelItem(const QRectF& rect, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_rect(rect), m_fill(theme::panelFill()) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setCacheMode(DeviceCoordinateCache);
}

void PanelItem::bind(Visibility* visibility) {
    if (m_visibility)
        disconnect(m_visibility, nullptr, this, nullptr);
    m_visibility = visibility;
    if (!visibility)
        return;
    connect(visibility, &Visibility::shownChanged, this,
            [item = this](bool shown) { item->setVisible(shown); });
    setVisible(visibility->isShown());
}

void PanelItem::setModal(bool modal) {
    if (modal && !m_scrim) {
        m_scrim = new Scrim(this);
    } else if (!modal && m_scrim) {
        delete m_scrim;
        m_scrim = nullptr;
    }
}

void PanelItem::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

QRectF PanelItem::boundingRect() const {
    return m_rect.adjusted(-kShadowReach, -kShadowReach + 4, kShadowReach, kShadowReach + 8);
}

void PanelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The shadow's eight shapes and the gradient are drawn into the item's cache once per fill
    // and size.
    painter->setRenderHint(QPainter::Antialiasing);
    // Soft shadow: stacked, widening translucent shapes, dropped slightly below the panel.
    painter->setPen(Qt::NoPen);
    const QRectF dropped = m_rect.translated(0, 6);
    for (int i = 8; i >= 1; --i) {
        const qreal grow = i * 2.0;
        painter->setBrush(QColor(0, 0, 0, 10 + (8 - i) * 3));
        painter->drawRoundedRect(dropped.adjusted(-grow, -grow, grow, grow),
                                 theme::kPanelRadius + grow, theme::kPanelRadius + grow);
    }
    QLinearGradient fill(m_rect.topLeft(), m_rect.bottomLeft());
    fill.setColorAt(0, m_fill.lighter(112));
    fill.setColorAt(1, m_fill);
    painter->setBrush(fill);
    painter->setPen(QPen(theme::panelBorder(), 1));
    painter->drawRoundedRect(m_rect.adjusted(0.5, 0.5, -0.5, -0.5), theme::kPanelRadius,
                             theme::kPanelRadius);
}

void PanelItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // The panel is solid: a press on it does not reach what it covers.
    event->accept();
}

void PanelItem::addHeading(const QString& title, qreal titleWidth, Action& close,
                           const QString& closeName) {
    auto* heading =
        new LabelItem(QRectF(32, 24, titleWidth, 40), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    heading->setText(title);
    auto* button =
        new IconButtonItem(&close, IconButtonItem::icon(QStringLiteral("close")), 48, this);
    button->setPos(m_rect.width() - 24 - 48, 20);
    button->setObjectName(closeName);
}

}  // namespace velmora
