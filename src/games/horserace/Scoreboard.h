#pragma once

#include <array>

#include "games/horserace/Horses.h"

namespace velmora::horserace {

// The marker over a running horse: its number plainly, marked for a bet, or leading.
enum class PointerState { Plain = 1, Bet = 2, Leading = 3 };

// The live standings of the race: twelve rows, row 1 at the top, and every horse's pointer state.
// An update sorts the horses by x, smallest (nearest the finish) first, with an exchange sort;
// horses on equal x are listed in number order, as at the start when all stand at the gate.
class Scoreboard {
public:
    using Positions = std::array<double, kHorseCount>;
    using Bets = std::array<bool, kHorseCount>;

    Scoreboard();

    // Row r shows horse r, then one update.
    void setUp(const Positions& xs, const Bets& bets);
    void update(const Positions& xs, const Bets& bets);

    // The horse index shown in row (0 = row 1).
    int horseInRow(int row) const { return m_rows.at(std::size_t(row)); }
    const std::array<int, kHorseCount>& rows() const { return m_rows; }
    int leader() const { return m_rows[0]; }
    PointerState pointer(int horse) const { return m_pointers.at(std::size_t(horse)); }

    // The exchange sort: for each place i, every later place j whose x is smaller (or equal, with a
    // lower number) swaps in.
    static std::array<int, kHorseCount> standings(const Positions& xs);

private:
    std::array<int, kHorseCount> m_rows{};
    std::array<PointerState, kHorseCount> m_pointers{};
};

}  // namespace velmora::horserace
