#include "app/TicketLookup.h"

#include "base/Controls.h"
#include "engine/GameRound.h"
#include "pages/InfoPages.h"

namespace velmora {

TicketLookup::TicketLookup(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {}

void TicketLookup::findTodaysTickets(Screen game) {
    if (!isGameScreen(game))
        return;
    m_pending = game;
    const Screen current = m_context.currentScreen();
    if (current == game) {
        openIfReady();
    } else if (current == Screen::Lobby) {
        m_context.lobbyIcon(game).press();
    } else if (isGameScreen(current)) {
        // Only while betting is open there, as the switch icon itself.
        m_context.switchIcon(current, game).press();
    }
}

void TicketLookup::screenChanged(Screen screen) {
    m_announced = screen;
    // A lookup ends with the operator anywhere but on its game.
    if (m_pending && screen != *m_pending)
        m_pending.reset();
    else
        openIfReady();
}

void TicketLookup::bettingOpened() {
    // Betting also opens while a screen is being set up, before its pages are; the entry itself
    // is handled once the screen is announced.
    if (m_announced == m_context.currentScreen())
        openIfReady();
}

void TicketLookup::openIfReady() {
    if (!m_pending || m_context.currentScreen() != *m_pending)
        return;
    // The ticket pages answer only while betting is open; until then the lookup waits.
    if (!m_context.round(*m_pending).isBettingOpen())
        return;
    const Screen game = *m_pending;
    m_pending.reset();
    m_context.pages(game).openTodaysTickets();
}

}  // namespace velmora
