#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace velmora::reel {

// One row of the reel's history panel.
struct ReelHistoryRow {
    QString drawTime;
    QString result;  // the picture number
    QString bonus;   // the multiplier and "X", also "1X"

    bool isEmpty() const { return drawTime.isEmpty() && result.isEmpty() && bonus.isEmpty(); }
    bool operator==(const ReelHistoryRow&) const = default;
};

// The fifteen rows of recent draws, newest first. Rows without an entry stay empty.
class ReelHistoryPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int kRowCount = 15;

    explicit ReelHistoryPanel(QObject* parent = nullptr) : QObject(parent) {}

    // From the three parallel lists (indexes, draw times, multipliers); each row takes the entries
    // of its draw, and a list shorter than the others leaves that text of the later rows empty.
    void fill(const QStringList& results, const QStringList& times, const QStringList& bonuses);

    const std::array<ReelHistoryRow, kRowCount>& rows() const { return m_rows; }
    const ReelHistoryRow& row(int index) const { return m_rows.at(index); }

    // "3X" for 3; "1X" for 1 or anything that is no multiplier above 1.
    static QString bonusText(const QString& multiplier);
    static int multiplier(const QString& text);

signals:
    void changed();

private:
    std::array<ReelHistoryRow, kRowCount> m_rows;
};

}  // namespace velmora::reel
