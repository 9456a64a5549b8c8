#include "games/horserace/Scoreboard.h"

#include <utility>

namespace velmora::horserace {

Scoreboard::Scoreboard() {
    for (int i = 0; i < kHorseCount; ++i) {
        m_rows[std::size_t(i)] = i;
        m_pointers[std::size_t(i)] = PointerState::Plain;
    }
}

std::array<int, kHorseCount> Scoreboard::standings(const Positions& xs) {
    std::array<int, kHorseCount> order{};
    std::array<double, kHorseCount> at = xs;
    for (int i = 0; i < kHorseCount; ++i)
        order[std::size_t(i)] = i;
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            // Equal x is ordered by number too: the plain exchange keeps that only while every
            // horse stands level, and would swap two level horses once a faster one passes them.
            const bool behind = at[i] > at[j] || (at[i] == at[j] && order[i] > order[j]);
            if (behind) {
                std::swap(at[i], at[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

void Scoreboard::setUp(const Positions& xs, const Bets& bets) {
    for (int i = 0; i < kHorseCount; ++i)
        m_rows[std::size_t(i)] = i;
    update(xs, bets);
}

void Scoreboard::update(const Positions& xs, const Bets& bets) {
    m_rows = standings(xs);
    for (int horse = 0; horse < kHorseCount; ++horse)
        m_pointers[std::size_t(horse)] =
            bets[std::size_t(horse)] ? PointerState::Bet : PointerState::Plain;
    m_pointers[std::size_t(m_rows[0])] = PointerState::Leading;
}

}  // namespace velmora::horserace
