/*
 * Builds the lobby from LobbyModel: header, welcome box, game cards, bottom row, and the password
 * panel, report page and outcome notice that lie over them. Texts are bound and buttons carry the
 * model's actions, so the view's own running state is just the welcome animation. That starts by
 * two routes, the model's request and shown(), and both end in playWelcome.
 */
#include "app/ui/LobbyView.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "app/BalanceReportModel.h"
#include "app/ChangePasswordModel.h"
#include "app/LobbyModel.h"
#include "app/ui/BalanceReportPage.h"
#include "app/ui/ChangePasswordPanel.h"
#include "app/ui/GameCardItem.h"
#include "base/GameProfile.h"
#include "engine/OutcomeNotice.h"
#include "ui/ArtworkItem.h"
#include "ui/ButtonItem.h"
#include "ui/GameArt.h"
#include "ui/IconButtonItem.h"
#include "ui/LabelItem.h"
#include "ui/Motion.h"
#include "ui/NoticeItem.h"
#include "ui/PanelItem.h"
#include "ui/Theme.h"

namespace velmora {

namespace {

// Both the box's resting place and the end of its slide, kept in one constant so that the
// animation leaves the box exactly where the layout put it.
constexpr QPointF kWelcomePos(24, 104);

// The intervals are plain text and are not read from the game's profile, so they have to be kept
// in line with the rounds by hand. Screens without a card give an empty string.
QString cardSubtitle(Screen game) {
    switch (game) {
        case Screen::WheelGame:
            return QStringLiteral("Wheel of numbers  ·  every 2 minutes");
        case Screen::HorseRaceGame:
            return QStringLiteral("Twelve horses  ·  every 3 minutes");
        case Screen::ReelGame:
            return QStringLiteral("Picture reel  ·  every 5 minutes");
        case Screen::Login:
        case Screen::Lobby:
            break;
    }
    return {};
}

}  // namespace

LobbyView::LobbyView(LobbyModel& model, QGraphicsItem* parent) : ScreenView(parent) {
    // Header: wordmark, operator, balance, window buttons.
    new ArtworkItem(QStringLiteral(":/assets/brand/wordmark.svg"), QString(),
                    QRectF(24, 24, 192, 48), this);
    addCaption(this, QRectF(704, 24, 256, 16), QStringLiteral("OPERATOR"));
    auto* user = new LabelItem(QRectF(704, 40, 256, 40), theme::uiFont(24, QFont::Bold),
                               theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    user->bind(&model.userName());
    user->setObjectName(QStringLiteral("userName"));
    addCaption(this, QRectF(976, 24, 232, 16), QStringLiteral("BALANCE"));
    auto* balance = new LabelItem(QRectF(976, 36, 232, 48), theme::figureFont(44), theme::gold(),
                                  Qt::AlignLeft | Qt::AlignVCenter, this);
    balance->bind(&model.balance());
    balance->setObjectName(QStringLiteral("balance"));
    addWindowButtons(model.minimise(), model.close());

    // Welcome box.
    m_welcome = new PanelItem(QRectF(0, 0, 1318, 72), this);
    m_welcome->setPos(kWelcomePos);
    new ArtworkItem(IconButtonItem::icon(QStringLiteral("info")), QString(), QRectF(24, 20, 32, 32),
                    m_welcome);
    // The icon and this text are children of the box, so they move and fade together with it.
    auto* welcome =
        new LabelItem(QRectF(72, 8, 1222, 56), theme::uiFont(20, QFont::Medium),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, m_welcome);
    welcome->setWordWrap(true);
    welcome->bind(&model.welcome());
    welcome->setObjectName(QStringLiteral("welcome"));

    // One card per game, in lobby order.
    qreal x = 32;
    // Each card is 408 wide with a gap of 40, so three cards start at 32, 480 and 928 and the last
    // ends at 1336. A fourth would start at 1376, beyond the area the report page calls the
    // lobby's room.
    for (const GameProfile* profile : GameProfile::all()) {
        const Screen game = profile->screen;
        auto* card =
            new GameCardItem(&model.gameIcon(game), gameArtwork(game), profile->displayName,
                             cardSubtitle(game), QSizeF(408, 416), this);
        card->setPos(x, 200);
        card->setObjectName(profile->displayName);
        m_cards.insert(game, card);
        x += 408 + 40;
    }

    // Bottom row.
    auto* changePassword =
        new ButtonItem(&model.changePassword().openButton(), QStringLiteral("Change password"),
                       QSizeF(256, 56), ButtonItem::Kind::Secondary, this);
    changePassword->setPos(32, 656);
    changePassword->setObjectName(QStringLiteral("changePassword"));
    auto* balanceReport =
        new ButtonItem(&model.balanceReport().openButton(), QStringLiteral("Balance report"),
                       QSizeF(256, 56), ButtonItem::Kind::Secondary, this);
    balanceReport->setPos(304, 656);
    balanceReport->setObjectName(QStringLiteral("balanceReport"));
    // Follows the two buttons, which end at 560, and runs to 584 + 752 = 1336, level with the
    // right edge of the third card.
    auto* message =
        new LabelItem(QRectF(584, 656, 752, 56), theme::uiFont(theme::kBodySize, QFont::Medium),
                      theme::textPrimary(), Qt::AlignLeft | Qt::AlignVCenter, this);
    // Why a game closed can take two lines.
    message->setWordWrap(true);
    message->bind(&model.message());
    message->setColourByMeaning(true);
    message->setObjectName(QStringLiteral("message"));

    // Panel and page over the lobby.
    m_changePassword = new ChangePasswordPanel(model.changePassword(), this);
    m_changePassword->setPos(440, 120);
    m_balanceReport = new BalanceReportPage(model.balanceReport(), this);
    // The page's area runs from y = 104 to 744, so it covers the welcome box, the cards and the
    // bottom row, while the header with the balance stays visible.
    m_balanceReport->setPos(BalanceReportPage::kArea.topLeft());

    // A sale, claim or cancel left without a reply, over the cards until dismissed.
    OutcomeNotice& notice = model.outcomeNotice();
    m_outcomeNotice = new NoticeItem(notice.title(), notice.text(), notice.visibility(),
                                     notice.dismiss(), OutcomeNotice::kDismiss, this,
                                     &notice.findTickets(), OutcomeNotice::kFindTickets);
    // Centred, at the same height as in GameShellView, so the notice appears in the same spot in
    // the lobby and in a game.
    m_outcomeNotice->setPos((theme::kCanvasWidth - NoticeItem::kSize.width()) / 2, 232);
    m_outcomeNotice->setObjectName(QStringLiteral("outcomeNotice"));

    // The welcome box slides in and fades up each time the lobby is entered.
    m_welcomeAnimation = new QParallelAnimationGroup(this);
    // Properties are named by string and looked up at run time, so a misspelt name would still
    // compile but animate nothing.
    auto* fade = new QPropertyAnimation(m_welcome, "opacity", m_welcomeAnimation);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(motion::duration(450));
    fade->setEasingCurve(QEasingCurve::OutCubic);
    auto* slide = new QPropertyAnimation(m_welcome, "pos", m_welcomeAnimation);
    // Starts 48 to the left of the resting place, at (-24, 104), and ends at (24, 104). Fade and
    // slide have equal durations and easing, so they finish together.
    slide->setStartValue(kWelcomePos + QPointF(-48, 0));
    slide->setEndValue(kWelcomePos);
    slide->setDuration(motion::duration(450));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    // The group runs both at once and owns them; the group itself belongs to the view.
    m_welcomeAnimation->addAnimation(fade);
    m_welcomeAnimation->addAnimation(slide);
    connect(&model, &LobbyModel::welcomeAnimationRequested, this, &LobbyView::playWelcome);
}

// Lets shown() tell whether the model's request has already started the animation, so that
// entering the lobby does not restart it halfway.
bool LobbyView::isWelcomePlaying() const {
    return m_welcomeAnimation->state() == QAbstractAnimation::Running;
}

void LobbyView::shown() {
    // The model asks for the animation as the lobby is set up, which may come before this view
    // was first built.
    if (!isWelcomePlaying())
        playWelcome();
}

void LobbyView::playWelcome() {
    // Starting a running animation has no effect in Qt, so it is stopped first; a new request then
    // plays from the beginning.
    m_welcomeAnimation->stop();
    m_welcomeAnimation->start();
}

}  // namespace velmora
