/*
 * Lays out a fixed-size notice once, in its constructor: an icon, a title and a text bound to the
 * caller's values, and one or two buttons along the bottom. From then on the base panel's binding
 * shows and hides the item, children included, as the visibility changes. Painting adds a warning
 * bar on top of the panel that the base class draws.
 */
#include "ui/NoticeItem.h"

#include <QPainter>

#include "base/Controls.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {
constexpr qreal kPad = 24;
constexpr qreal kAccentWidth = 6;
}  // namespace

NoticeItem::NoticeItem(TextValue& title, TextValue& text, Visibility& visibility, Action& dismiss,
                       const QString& dismissText, QGraphicsItem* parent, Action* action,
                       const QString& actionText)
    : PanelItem(QRectF(QPointF(0, 0), kSize), parent) {
    setZValue(50);  // above the screen's own items and pages
    new ArtworkItem(IconButtonItem::icon(QStringLiteral("info")), QString(),
                    QRectF(kPad + kAccentWidth, kPad, 32, 32), this);
    // The text column starts at 24 + 6 + 48 = 78 and is 960 - 48 - 54 = 858 wide, so it ends at
    // 936, one kPad from the right edge.
    auto* heading = new LabelItem(
        QRectF(kPad + kAccentWidth + 48, kPad, kSize.width() - 2 * kPad - 54, 32),
        theme::uiFont(22, QFont::Bold), theme::warning(), Qt::AlignLeft | Qt::AlignVCenter, this);
    heading->bind(&title);
    heading->setObjectName(QStringLiteral("noticeTitle"));
    m_text = new LabelItem(
        QRectF(kPad + kAccentWidth + 48, kPad + 44, kSize.width() - 2 * kPad - 54, 96),
        theme::uiFont(theme::kBodySize, QFont::Medium), theme::textPrimary(),
        Qt::AlignLeft | Qt::AlignTop, this);
    m_text->setWordWrap(true);
    m_text->bind(&text);
    m_text->setObjectName(QStringLiteral("noticeText"));
    auto* button =
        new ButtonItem(&dismiss, dismissText, QSizeF(200, 48), ButtonItem::Kind::Main, this);
    button->setPos(kSize.width() - kPad - 200, kSize.height() - kPad - 48);
    button->setObjectName(QStringLiteral("noticeDismiss"));
    if (action) {
        auto* second =
            new ButtonItem(action, actionText, QSizeF(240, 48), ButtonItem::Kind::Secondary, this);
        // This comes to 480, so the button ends at 720, 16 units before Dismiss starts at 736.
        second->setPos(kSize.width() - kPad - 200 - 16 - 240, kSize.height() - kPad - 48);
        second->setObjectName(QStringLiteral("noticeAction"));
    }
    // Also applies the visibility's current state, so a notice built while it is off starts
    // hidden.
    bind(&visibility);
}

void NoticeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    PanelItem::paint(painter, option, widget);
    // A warning bar down the left edge: this is not one of the screen's own panels.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::warning());
    const QRectF r = rect();
    // Only the left corners are to look round: a 12-wide shape of radius 6 is drawn, then the fill
    // below covers its right half and leaves a 6-wide bar.
    painter->drawRoundedRect(QRectF(r.left(), r.top(), kAccentWidth * 2, r.height()), kAccentWidth,
                             kAccentWidth);
    painter->fillRect(QRectF(r.left() + kAccentWidth, r.top(), kAccentWidth, r.height()),
                      theme::panelFill());
}

}  // namespace velmora
