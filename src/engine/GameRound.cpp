#include "engine/GameRound.h"

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine", QtInfoMsg)

namespace velmora {

quint64 GameRound::beginHold() {
    const quint64 hold = ++m_nextHold;
    m_holds.insert(hold);
    return hold;
}

void GameRound::endHold(quint64 hold) {
    m_holds.remove(hold);
}

}  // namespace velmora
