/*
 * Turns ticket values received as JSON into drawings for purchased, cancelled and claimed tickets.
 * Each kind picks its fonts and wording with textsFor(), places header and brand with addHeader()
 * and its lines with body(). A purchased ticket also depends on betLines(), whose refusal stops
 * the whole ticket, and adds a barcode and a footer placed below however many lines the bets take.
 * The other two have a fixed set of lines and print the values they are given without refusing
 * any.
 */
#include "tickets/TicketLayout.h"

#include <QJsonArray>

#include "base/GameProfile.h"
#include "net/Reply.h"
#include "tickets/Barcode.h"

namespace velmora::TicketLayout {

namespace {

// Filled by position below: five fonts, then six strings. Swapping two fields of the same type
// without the three initialisers still compiles and prints the wrong text.
struct GameTexts {
    PrintFont headerFont;
    PrintFont purchasedBrandFont;
    PrintFont operationBrandFont;  // cancel and claim tickets
    PrintFont bodyFont;
    PrintFont footerFont;
    QString header;
    QString purchasedBrand;
    QString operationBrand;
    QString purchasedGameLine;
    QString cancelGameLine;
    QString claimGameLine;
};

// The strings are printed as they stand, trailing blanks and differing capitals included. A screen
// without a set of its own gets the wheel's.
const GameTexts& textsFor(const GameProfile& game) {
    const QString arial = QStringLiteral("Arial");
    const QString calibri = QStringLiteral("Calibri");
    static const GameTexts wheel{
        {arial, 7, false},
        {arial, 12, true},
        {arial, 9, true},
        {arial, 8, false},
        {arial, 7, false},
        QStringLiteral("For Amusement Only"),
        QStringLiteral("VELMORA "),
        QStringLiteral("VELMORA"),
        QStringLiteral("Game Name : ROTAVO PRO "),
        QStringLiteral("GAME NAME : ROTAVO PRO"),
        QStringLiteral("GAME NAME : ROTAVO PRO "),
    };
    static const GameTexts horseRace{
        {arial, 7, false},
        {arial, 12, true},
        {arial, 9, true},
        {arial, 8, false},
        {arial, 7, false},
        QStringLiteral("For Amusement Only"),
        QStringLiteral("Velmora "),
        QStringLiteral("Velmora"),
        QStringLiteral("Game Name : HORSERACE "),
        QStringLiteral("GAME NAME : HORSE RACE "),
        QStringLiteral("GAME NAME : HORSE RACE "),
    };
    static const GameTexts reel{
        {calibri, 6, false},
        {calibri, 12, true},
        {calibri, 12, true},
        {calibri, 8, false},
        {calibri, 6, false},
        QStringLiteral("For Amusement Only,No Real Money!"),
        QStringLiteral("VELMORA "),
        QStringLiteral("VELMORA"),
        QStringLiteral("Game Name : VANTOLI "),
        QStringLiteral("GAME NAME : VANTOLI "),
        QStringLiteral("GAME NAME : VANTOLI  "),
    };
    switch (game.screen) {
        case Screen::HorseRaceGame:
            return horseRace;
        case Screen::ReelGame:
            return reel;
        default:
            return wheel;
    }
}

constexpr qreal kTextBoxSide = 100;
constexpr qreal kFooterWidth = 120;

TextBox textBox(qreal x, qreal y, const PrintFont& font, const QString& text,
                qreal width = kTextBoxSide) {
    return TextBox{QRectF(x, y, width, kTextBoxSide), font, text};
}

// The block starts at kFirstBaseline and advances by kLinePitch; purchased() relies on both when
// it works out where the barcode goes.
TextLines body(qreal x, const PrintFont& font, QStringList lines) {
    TextLines block;
    block.origin = QPointF(x, kFirstBaseline);
    block.pitch = kLinePitch;
    block.maxWidth = 1000;
    block.tabStops = bodyTabStops();
    block.font = font;
    block.lines = std::move(lines);
    return block;
}

// The header note and the brand of every kind.
void addHeader(Drawing& drawing, qreal x, const GameTexts& texts, bool purchased) {
    drawing.textBoxes.append(textBox(x, 10, texts.headerFont, texts.header));
    drawing.textBoxes.append(purchased
                                 ? textBox(x, 20, texts.purchasedBrandFont, texts.purchasedBrand)
                                 : textBox(x, 20, texts.operationBrandFont, texts.operationBrand));
}

}  // namespace

// One stop for each of the four values of a full bet line, which sets a tab before every value.
// The sales report uses the same stops.
QList<qreal> bodyTabStops() {
    return {1, 31, 61, 91};
}

QString textOf(const QJsonValue& value) {
    return Reply::displayText(value);
}

// A value that is no number is printed as text instead of failing the ticket, unlike a stake in
// betLines().
QString numberOf(const QJsonValue& value) {
    if (const auto points = Points::fromJson(value))
        return points->toShortest();
    return Reply::displayText(value);
}

// Lists the staked positions two to a line, each as a tab, the display number, a tab and the
// stake. Bets of [0, 5, null, 10, 20], with display numbers one above the index, give a line with
// 2, 5, 4, 10 and one with 5, 20. No stakes at all give an empty list, which is not a failure; a
// failure is std::nullopt, with the reason in *fault unless fault is null.
std::optional<QStringList> betLines(const GameProfile& game, const QJsonValue& bets,
                                    QString* fault) {
    const auto fail = [fault](const QString& why) -> std::optional<QStringList> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (!bets.isArray())
        return fail(QStringLiteral("the bets are not a list"));
    const QJsonArray entries = bets.toArray();
    // A shorter list is accepted, the positions it lacks having no stake; a longer one has entries
    // that belong to no position.
    if (entries.size() > game.positionCount)
        return fail(QStringLiteral("%1 bets for a board of %2")
                        .arg(entries.size())
                        .arg(game.positionCount));
    QStringList lines;
    QString line;
    int onLine = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonValue entry = entries.at(i);
        // A missing stake is no stake; one that is not a number would print a wrong ticket.
        if (entry.isNull() || entry.isUndefined())
            continue;
        const auto points = Points::fromJson(entry);
        // The message gives the index counted from 0, not the display number.
        if (!points)
            return fail(QStringLiteral("bet %1 is not a number").arg(i));
        if (*points == Points())
            continue;
        // The index counts the skipped entries too, so the number stays that of the board
        // position.
        line += QLatin1Char('\t') % QString::number(game.displayNumber(int(i))) %
                QLatin1Char('\t') % points->toShortest();
        if (++onLine == 2) {
            lines.append(line);
            line.clear();
            onLine = 0;
        }
    }
    // An odd number of stakes leaves a half-filled line to add.
    if (onLine > 0)
        lines.append(line);
    return lines;
}

std::optional<Drawing> purchased(const GameProfile& game, const QString& userName,
                                 const QString& gameNumber, const QJsonValue& ticketId,
                                 const QJsonValue& bets, const QJsonValue& drawTime,
                                 const QJsonValue& ticketTime, const QJsonValue& totalPoints,
                                 QString* fault) {
    // The bets come first: if they are refused there is no drawing at all, and betLines() has
    // already reported the reason.
    const auto bet = betLines(game, bets, fault);
    if (!bet)
        return std::nullopt;
    const GameTexts& texts = textsFor(game);
    // One string serves both the Ticket ID line and the barcode, so the two cannot differ.
    const QString id = textOf(ticketId);

    Drawing drawing;
    addHeader(drawing, 25, texts, true);
    QStringList lines{
        texts.purchasedGameLine,
        QStringLiteral(" User        : ") + userName,
        QStringLiteral(" Game ID     : ") + gameNumber,
        QStringLiteral(" Ticket ID   : ") + id,
        QStringLiteral(" Draw Time   : ") + textOf(drawTime),
        QStringLiteral(" Ticket Time : ") + textOf(ticketTime),
        QStringLiteral(" Total Point : ") + numberOf(totalPoints),
        QStringLiteral(" Item\tPoint\tItem\tPoint"),
    };
    lines += *bet;
    // One pitch below the last baseline, and worked out before lines is moved away. Five stakes
    // make three bet lines, which with the eight lines above them put the barcode at
    // kFirstBaseline plus 11 pitches.
    const qreal barcodeTop = kFirstBaseline + kLinePitch * qreal(lines.size());
    drawing.textLines.append(body(15, texts.bodyFont, std::move(lines)));
    // An id that canEncode() rejects gives no bars; the ticket is still returned, with the id in
    // its text.
    drawing.bars = Code128::bars(id, QPointF(13, barcodeTop), kBarHeight);
    // The distance of 30 does not follow kBarHeight, so the two have to be changed together.
    drawing.textBoxes.append(textBox(15, barcodeTop + 30, texts.footerFont,
                                     QStringLiteral("**Ticket not for sale**"), kFooterWidth));
    return drawing;
}

// The JSON values share one type, so swapped arguments still compile; cancel() and claim() take
// theirs in different orders.
Drawing cancel(const GameProfile& game, const QString& userName, const QJsonValue& ticketId,
               const QJsonValue& drawTime, const QJsonValue& cancelTime,
               const QJsonValue& totalPoints, const QJsonValue& gameNumber) {
    const GameTexts& texts = textsFor(game);
    Drawing drawing;
    addHeader(drawing, 20, texts, false);
    drawing.textLines.append(body(20, texts.bodyFont,
                                  {
                                      QStringLiteral("    CANCEL TICKET "),
                                      texts.cancelGameLine,
                                      QStringLiteral(" PLAYER NAME : ") + userName,
                                      QStringLiteral(" GAME ID : ") + numberOf(gameNumber),
                                      QStringLiteral(" TICKET ID : ") + textOf(ticketId),
                                      QStringLiteral(" DRAW TIME : ") + textOf(drawTime),
                                      QStringLiteral(" Total Point : ") + numberOf(totalPoints),
                                      QStringLiteral(" Cancel Time :"),
                                      textOf(cancelTime),
                                  }));
    return drawing;
}

// wonPoints is printed as the claim points and playedPoints as the play points; neither is checked
// against the other.
Drawing claim(const GameProfile& game, const QString& userName, const QJsonValue& ticketId,
              const QJsonValue& wonPoints, const QJsonValue& drawTime, const QJsonValue& claimTime,
              const QJsonValue& gameNumber, const QJsonValue& playedPoints) {
    const GameTexts& texts = textsFor(game);
    Drawing drawing;
    addHeader(drawing, 20, texts, false);
    drawing.textLines.append(body(20, texts.bodyFont,
                                  {
                                      QStringLiteral("    CLAIM TICKET "),
                                      texts.claimGameLine,
                                      QStringLiteral(" PLAYER NAME : ") + userName,
                                      QStringLiteral(" GAME ID : ") + numberOf(gameNumber),
                                      QStringLiteral(" TICKET ID : ") + textOf(ticketId),
                                      QStringLiteral(" DRAW TIME:") + textOf(drawTime),
                                      QStringLiteral(" PLAY POINTS:") + numberOf(playedPoints),
                                      QStringLiteral(" CLAIM POINTS :") + numberOf(wonPoints),
                                      QStringLiteral(" Claim Time: "),
                                      QStringLiteral(" ") + textOf(claimTime),
                                  }));
    return drawing;
}

}  // namespace velmora::TicketLayout
