/*
 * Builds the settings page in its constructor: a title, a close button and six toggles tied to
 * objects of the GameSettings model. A local table pairs each toggle with its label, caption and
 * member pointer, and one loop lays the table out as two columns of three. The panel is bound to
 * the model's page only after its children exist.
 */
#include "games/ui/SettingsPageItem.h"

#include "engine/GameSettings.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Theme.h"
#include "ui/ToggleItem.h"

namespace velmora {

SettingsPageItem::SettingsPageItem(GameSettings& settings, QGraphicsItem* parent)
    : PanelItem(QRectF(0, 0, kWidth, kHeight), parent) {
    setObjectName(QStringLiteral("settingsPage"));
    setModal(true);
    auto* title = new LabelItem(QRectF(24, 16, kWidth - 120, 40),
                                theme::uiFont(theme::kTitleSize, QFont::Bold), theme::textPrimary(),
                                Qt::AlignLeft | Qt::AlignVCenter, this);
    title->setText(QStringLiteral("Settings"));
    auto* close = new IconButtonItem(&settings.pageClose(),
                                     QStringLiteral(":/assets/icons/close.svg"), 48, this);
    close->setPos(kWidth - 24 - 48, 12);
    close->setObjectName(QStringLiteral("settingsClose"));

    struct Entry {
        Toggle& toggle;
        QString label;
        QString caption;
        ToggleItem** slot;
    };
    // The order sets the place: entries 0 to 2 fill the left column and 3 to 5 the right. Only the
    // captions of entries 0 and 3 are drawn, as column headings.
    const Entry entries[] = {
        {settings.pageSound(), QStringLiteral("Sound"), QStringLiteral("PLAY"), &m_sound},
        {settings.pagePrint(), QStringLiteral("Print tickets"), QStringLiteral("PLAY"), &m_print},
        {settings.pageAutoClaim(), QStringLiteral("Auto-claim"), QStringLiteral("PLAY"),
         &m_autoClaim},
        {settings.pageAutoBet(), QStringLiteral("Auto-bet"), QStringLiteral("TICKETS"), &m_autoBet},
        {settings.pagePrintOnCancel(), QStringLiteral("Print on cancel"), QStringLiteral("TICKETS"),
         &m_printOnCancel},
        {settings.pagePrintOnClaim(), QStringLiteral("Print on claim"), QStringLiteral("TICKETS"),
         &m_printOnClaim},
    };
    // Three 24-unit gaps leave (560 - 72) / 2 = 244 for each column, so the second starts at x =
    // 292 and ends at 536, 24 short of the edge.
    const qreal column = (kWidth - 3 * 24) / 2;
    for (int i = 0; i < 6; ++i) {
        const qreal x = 24 + (i / 3) * (column + 24);
        const qreal y = 96 + (i % 3) * 72;
        if (i % 3 == 0)
            addCaption(this, QRectF(x, 72, column, 16), entries[i].caption);
        auto* toggle =
            new ToggleItem(&entries[i].toggle, entries[i].label, QSizeF(column, 56), this);
        toggle->setPos(x, y);
        // The visible label doubles as the object name, so rewording it also changes what a lookup
        // by name must ask for.
        toggle->setObjectName(entries[i].label);
        *entries[i].slot = toggle;
    }
    bind(&settings.page());
    setZValue(600);
}

}  // namespace velmora
