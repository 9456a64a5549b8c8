/*
 * Builds the frame around a game: header, centre, outcome notice and loading page, bound to
 * GameScreenModel so that texts and visibility follow the model. Header icons are placed from the
 * right edge leftwards, and the position reached is kept for addHeaderIcon, which continues from
 * there. The centre starts with the round status; setGameView puts the game's board in its place
 * and takes ownership of it.
 */
#include "app/ui/GameShellView.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "app/GameScreenModel.h"
#include "base/GameProfile.h"
#include "engine/GameRound.h"
#include "engine/OutcomeNotice.h"
#include "engine/ui/PrinterNoticeItem.h"
#include "games/ui/RoundStatusView.h"
#include "ui/ArtworkItem.h"
#include "ui/GameArt.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/NoticeItem.h"
#include "ui/PanelItem.h"
#include "ui/SpinnerItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

constexpr qreal kHeaderHeight = 96;

// An empty item that only groups children.
class GroupItem : public QGraphicsObject {
public:
    // The flag tells the scene that there is nothing to draw here, so paint stays empty while the
    // children are still drawn.
    GroupItem(const QRectF& rect, QGraphicsItem* parent) : QGraphicsObject(parent), m_rect(rect) {
        setFlag(ItemHasNoContents);
    }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QRectF m_rect;
};

}  // namespace

GameShellView::GameShellView(GameScreenModel& model, QGraphicsItem* parent) : ScreenView(parent) {
    const GameProfile& profile = model.profile();
    const Screen game = profile.screen;

    // Header strip.
    auto* header =
        new PanelItem(QRectF(-16, -16, theme::kCanvasWidth + 32, kHeaderHeight + 16), this);
    // The strip reaches 16 units past the canvas at the left, top and right, which keeps its edges
    // there out of sight. Its bottom still falls at kHeaderHeight: -16 + 96 + 16 = 96.
    header->setFill(theme::backgroundDeep());
    // The strip is background, so it lets presses through instead of taking them.
    header->setAcceptedMouseButtons(Qt::NoButton);
    new ArtworkItem(gameArtwork(game), QString(), QRectF(24, 20, 64, 56), this);
    auto* name = new LabelItem(QRectF(104, 24, 280, 48), theme::figureFont(44), theme::gold(),
                               Qt::AlignLeft | Qt::AlignVCenter, this);
    name->setText(profile.displayName);

    addCaption(this, QRectF(328, 24, 216, 16), QStringLiteral("PLAYER"), theme::kLabelSize);
    auto* player = new LabelItem(QRectF(328, 40, 216, 40), theme::uiFont(24, QFont::Bold),
                                 theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    player->bind(&model.playerName());
    player->setObjectName(QStringLiteral("playerName"));
    addCaption(this, QRectF(560, 24, 200, 16), QStringLiteral("GAME NO."), theme::kLabelSize);
    auto* number = new LabelItem(QRectF(560, 36, 200, 48), theme::figureFont(44),
                                 theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    number->bind(&model.gameNumber());
    number->setObjectName(QStringLiteral("gameNumber"));

    // Switch icons, then minimise and close at the corner.
    qreal x = theme::kCanvasWidth - theme::kMargin - 48 - 16 - 48 - 32 - 48;
    const QList<Screen> targets = model.switchTargets();
    // Walks the targets backwards because places are filled from the right: the last target gets
    // the rightmost place and the first ends up leftmost, so they read in list order. Each step is
    // 64, an icon of 48 and a gap of 16.
    for (auto it = targets.crbegin(); it != targets.crend(); ++it) {
        auto* icon = new IconButtonItem(&model.switchIcon(*it), gameIcon(*it), 48, this);
        icon->setAccent(theme::gold());
        icon->setPos(x, theme::kMargin);
        if (const GameProfile* other = GameProfile::forScreen(*it))
            icon->setObjectName(QStringLiteral("switch ") % other->displayName);
        m_switchIcons.insert(*it, icon);
        x -= 48 + 16;
    }
    addWindowButtons(model.minimise(), model.close());
    // Two more places: the information pages' Info button, then the report icon.
    m_nextIconX = x - (48 + 16);
    // If the first icon stood at X and there are two targets, x is now X - 256 and the report
    // icon's place is X - 192. The notice's width below ends it at X - 256 + 64 - 16 = X - 208, a
    // gap of 16 before that icon.
    x -= 2 * (48 + 16);

    // The printer's notice sits in the header, above every page a game opens over its centre,
    // from past the game number to the first icon: room for two lines of its longest text.
    constexpr qreal kNoticeLeft = 720;
    auto* notice = new PrinterNoticeItem(model.round().printerNotice(),
                                         QSizeF(x + 64 - 16 - kNoticeLeft, 64), this);
    notice->setPos(kNoticeLeft, 16);
    // Above the centre and its pages but below the loading page, which has 1000.
    notice->setZValue(900);

    // The offset is in the rectangle and not in the item's position, which stays at the origin.
    // Children of the centre therefore use the view's own coordinates, and their area begins at y
    // = 96, not 0.
    m_centre = new GroupItem(
        QRectF(0, kHeaderHeight, theme::kCanvasWidth, theme::kCanvasHeight - kHeaderHeight), this);
    m_centre->setObjectName(QStringLiteral("centre"));
    m_roundStatus = new RoundStatusView(model.roundStatus(), profile, m_centre);
    m_roundStatus->setObjectName(QStringLiteral("roundStatus"));

    // A sale, claim or cancel left without a reply, over the game until dismissed.
    OutcomeNotice& outcome = model.outcomeNotice();
    // A child of the view and not of the centre, so exchanging the game's board leaves the notice
    // alone.
    m_outcomeNotice = new NoticeItem(outcome.title(), outcome.text(), outcome.visibility(),
                                     outcome.dismiss(), OutcomeNotice::kDismiss, this,
                                     &outcome.findTickets(), OutcomeNotice::kFindTickets);
    m_outcomeNotice->setPos((theme::kCanvasWidth - NoticeItem::kSize.width()) / 2, 232);
    m_outcomeNotice->setObjectName(QStringLiteral("outcomeNotice"));

    // Loading page: covers everything, swallows presses, shows a spinner.
    auto* loading = new PanelItem(QRectF(0, 0, theme::kCanvasWidth, theme::kCanvasHeight), this);
    loading->setFill(theme::backgroundDeep());
    loading->setZValue(1000);
    loading->setObjectName(QStringLiteral("loadingPage"));
    // The card, spinner and texts hang from the loading page, so hiding that page hides them all.
    auto* card = new PanelItem(QRectF(0, 0, 400, 224), loading);
    card->setPos((theme::kCanvasWidth - 400) / 2.0, (theme::kCanvasHeight - 224) / 2.0);
    auto* spinner = new SpinnerItem(card);
    spinner->setPos(200, 80);
    auto* text =
        new LabelItem(QRectF(24, 136, 352, 40), theme::uiFont(theme::kTitleSize, QFont::Bold),
                      theme::textPrimary(), Qt::AlignCenter, card);
    text->setText(QStringLiteral("Loading the game"));
    auto* hint = new LabelItem(QRectF(24, 176, 352, 24), theme::uiFont(theme::kLabelSize),
                               theme::textSecondary(), Qt::AlignCenter, card);
    hint->setText(QStringLiteral("Asking the game server"));
    loading->bind(&model.loadingPage());
    // The signal reports changes alone, so the current state is passed on first; otherwise a page
    // already shown at construction would have a still spinner.
    spinner->run(model.loadingPage().isShown());
    connect(&model.loadingPage(), &Visibility::shownChanged, spinner, &SpinnerItem::run);
    m_loading = loading;
}

// Each call uses up one place and moves the next one 64 to the left. The constructor keeps room
// for one such icon beside the printer's notice; a second would fall within the notice's area.
IconButtonItem* GameShellView::addHeaderIcon(Action* action, const QString& iconFile,
                                             const QString& name) {
    auto* icon = new IconButtonItem(action, iconFile, 48, this);
    icon->setPos(m_nextIconX, theme::kMargin);
    icon->setObjectName(name);
    m_nextIconX -= 48 + 16;
    return icon;
}

void GameShellView::setGameView(QGraphicsObject* view) {
    // Passing the current view again must stop here, or the delete below would destroy the very
    // view being set.
    if (view == m_gameView)
        return;
    // The old board is deleted, not just hidden, so callers must not keep pointers to it. Deleting
    // null on the first call does nothing.
    delete m_gameView;
    m_gameView = view;
    if (view)
        view->setParentItem(m_centre);
    // Exactly one of the two is in use: a board hides the round status, and null brings it back.
    m_roundStatus->setVisible(view == nullptr);
}

}  // namespace velmora
