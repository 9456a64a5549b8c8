/*
 * Sets the panel's texts, states and visibility for a result and signals once; hiding changes the
 * visibility alone, so the old texts and states can still be read.
 */
#include "games/reel/ReelWinDetails.h"

namespace velmora::reel {

void ReelWinDetails::show(int index, int multiplier) {
    m_winNumberText = QString::number(index + 1);
    m_bonusText = QString::number(multiplier) + QLatin1Char('X');
    m_winNumberShown = true;
    // At a multiplier of 1 only the text is left out; the bonus display itself is still shown.
    m_bonusTextShown = multiplier > 1;
    m_winBonusShown = true;
    m_winPictureShown = true;
    m_winBonusState = multiplier;
    m_winPictureState = index + 1;
    emit changed();
}

void ReelWinDetails::hide() {
    m_winNumberShown = false;
    m_bonusTextShown = false;
    m_winBonusShown = false;
    m_winPictureShown = false;
    emit changed();
}

}  // namespace velmora::reel
