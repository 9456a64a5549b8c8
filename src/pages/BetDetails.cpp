/*
 * Fetches one ticket's stakes from the server and turns the reply into rows of position, stake and
 * win. A new request hides the window and empties the rows; the reply must then match the current
 * visit and the latest serial before rowsOf decodes it, and the window appears once the rows are
 * set. A failure keeps the window hidden and is told through the history message of the ticket
 * operations. setUp has to run on each visit first, because replies are matched against the visit
 * it stores.
 */
#include "pages/BetDetails.h"

#include "base/GameProfile.h"
#include "engine/TicketOperations.h"
#include "games/horserace/Horses.h"
#include "net/Reply.h"
#include "net/ServerClient.h"

namespace velmora {

namespace {

// Each game reads its own keys of the ticket reply.
struct DetailKeys {
    QString stakes;
    QString winPosition;  // empty: the game shows no win
    QString winAmount;
};

// The wheel's keys are spelled with underscores and the horse race's without. For the other games
// the empty win keys make rowsOf skip the win lookup.
DetailKeys keysOf(Screen game) {
    switch (game) {
        case Screen::WheelGame:
            return {QStringLiteral("play_details"), QStringLiteral("win_position"),
                    QStringLiteral("win_amount")};
        case Screen::HorseRaceGame:
            return {QStringLiteral("playdetails"), QStringLiteral("winposition"),
                    QStringLiteral("winamount")};
        default:
            return {QStringLiteral("playdetails"), QString(), QString()};
    }
}

// The position is the index in the stake list, counted from 0: index 7 on the wheel reads "Singles
// : 7", while other games map it to a horse's name or to a display number.
QString positionText(const GameProfile& profile, int position) {
    switch (profile.screen) {
        case Screen::WheelGame:
            return BetDetails::kWheelPrefix + QString::number(position);
        case Screen::HorseRaceGame:
            return horserace::horseName(position);
        default:
            return QString::number(profile.displayNumber(position));
    }
}

}  // namespace

BetDetails::BetDetails(InfoPagesContext& context, QObject* parent)
    : QObject(parent), m_context(context) {}

void BetDetails::setUp(VisitId visit) {
    m_visit = visit;
    m_window.hide();
    m_close.arm([this] { m_window.hide(); });
}

void BetDetails::clear() {
    setRows({});
}

void BetDetails::requestBetDetails(const QString& ticketId) {
    m_window.hide();
    setRows({});
    const Session& session = m_context.session;
    FormFields fields = FormFields::forGame(Endpoint::PrintBet, session, m_context.profile.gameId);
    fields.add(QStringLiteral("unique_id"), ticketId);
    // The callback keeps its own copy of the serial. After two quick clicks the copies are 1 and 2
    // and m_serial is 2, so the first reply is dropped.
    const quint64 serial = ++m_serial;
    const VisitId visit = m_visit;
    m_context.client.post(Endpoint::PrintBet,
                          isSecureFor(Endpoint::PrintBet, m_context.profile.gameId), std::nullopt,
                          fields, [this, visit, serial](const RequestOutcome& outcome) {
                              if (m_context.currentVisit() == visit)
                                  handle(serial, outcome);
                          });
}

void BetDetails::handle(quint64 serial, const RequestOutcome& outcome) {
    // The window shows the ticket clicked last, whatever order the replies come in.
    if (serial != m_serial)
        return;
    // A failure leaves the window hidden; the history page it was asked from says why.
    const auto tell = [this](const QString& why) {
        m_context.operations.historyMessage().setText(why, MessageTone::Error);
    };
    const std::optional<Reply> reply = readAcceptedReply(outcome, tell);
    if (!reply)
        return;
    std::optional<QList<Row>> rows = rowsOf(*reply);
    if (!rows)
        return tell(FailureText::kError);
    setRows(std::move(*rows));
    m_window.show();
}

std::optional<QList<BetDetails::Row>> BetDetails::rowsOf(const Reply& reply) const {
    const GameProfile& profile = m_context.profile;
    const DetailKeys keys = keysOf(profile.screen);
    const std::optional<QJsonArray> stakes = reply.list(keys.stakes);
    if (!stakes)
        return std::nullopt;
    // No index of the loop equals -1, so a game without win keys marks no row as won.
    int winPosition = -1;
    std::optional<Points> winAmount;
    if (!keys.winPosition.isEmpty()) {
        winPosition = profile.positionIndex(reply.text(keys.winPosition).value_or(QString()));
        winAmount = reply.points(keys.winAmount);
    }
    QList<Row> rows;
    // A shorter list has no stake on the positions it leaves out.
    const int count = int(std::min<qsizetype>(stakes->size(), profile.positionCount));
    for (int p = 0; p < count; ++p) {
        const QJsonValue stake = stakes->at(p);
        if (stake.isNull() || stake.isUndefined())
            continue;
        // A stake may come as a number or as text: 5 and " 5 " both give 5. Text that does not
        // convert, the empty string included, makes the whole ticket unreadable.
        bool isNumber = stake.isDouble();
        double value = stake.toDouble();
        if (stake.isString())
            value = stake.toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;  // a stake that is no number: the ticket cannot be read
        // This also skips a winning position that carries no stake, so it gets no row.
        if (value == 0)
            continue;
        const bool won = p == winPosition && winAmount && *winAmount > Points();
        rows.append(Row{positionText(profile, p), Reply::displayText(stake),
                        won ? Reply::displayText(reply.value(keys.winAmount)) : QString()});
    }
    return rows;
}

// Replacing an empty list by an empty one is silent, so clearing twice notifies once at most.
void BetDetails::setRows(QList<Row> rows) {
    if (rows.isEmpty() && m_rows.isEmpty())
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

}  // namespace velmora
