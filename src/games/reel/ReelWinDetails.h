#pragma once

#include <QObject>
#include <QString>

namespace velmora::reel {

// The win details panel beside the reel: the picture number drawn, its picture, the bonus
// display and the bonus text ("3X", shown only for a multiplier above 1).
class ReelWinDetails : public QObject {
    Q_OBJECT
public:
    explicit ReelWinDetails(QObject* parent = nullptr) : QObject(parent) {}

    // The panel for a result: index 0 to 11 and its multiplier.
    void show(int index, int multiplier);
    // While the reel spins nothing of the last result is shown.
    void hide();

    const QString& winNumberText() const { return m_winNumberText; }
    const QString& bonusText() const { return m_bonusText; }
    bool isWinNumberShown() const { return m_winNumberShown; }
    bool isBonusTextShown() const { return m_bonusTextShown; }
    bool isWinBonusShown() const { return m_winBonusShown; }
    bool isWinPictureShown() const { return m_winPictureShown; }
    int winBonusState() const { return m_winBonusState; }      // the multiplier
    int winPictureState() const { return m_winPictureState; }  // the picture number

signals:
    void changed();

private:
    QString m_winNumberText;
    QString m_bonusText;
    bool m_winNumberShown = false;
    bool m_bonusTextShown = false;
    bool m_winBonusShown = false;
    bool m_winPictureShown = false;
    int m_winBonusState = 1;
    int m_winPictureState = 1;
};

}  // namespace velmora::reel
