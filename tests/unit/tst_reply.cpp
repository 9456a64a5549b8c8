/*
 * Checks how a server reply is read, from the raw body through its typed getters to the two
 * preambles that screens run on a request's outcome. Most getter tests read one shared sample
 * object and compare results as text, so an absent value and a wrong value both show in a failure.
 * The getters accept numbers written as text but report absence for what they cannot convert. The
 * last tests give both preambles the same outcome: one judges the status as well, the other just
 * whether there is a JSON object.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <type_traits>

#include "net/Reply.h"
#include "platform/Transport.h"

using velmora::Points;
using velmora::Reply;
using velmora::ReplyFault;
using velmora::RequestOutcome;
namespace FailureText = velmora::FailureText;

// Qt Test stores column values in QVariant, so this type must be declared a metatype before it can
// be used in addColumn and QFETCH.
Q_DECLARE_METATYPE(Reply::Status)

namespace {

// For fixtures that must decode. A broken one ends the whole run with its text printed, because
// reading an empty optional would be undefined behaviour and would hide the cause.
Reply decoded(const char* json) {
    const std::optional<Reply> reply = Reply::decode(QString::fromUtf8(json));
    if (!reply)
        qFatal("fixture is not a JSON object: %s", json);
    return *reply;
}

// A getter's result as text, so a failure shows both sides, absent included.
template <typename T>
QString describe(const std::optional<T>& value) {
    if (!value)
        return QStringLiteral("(absent)");
    // The branches are chosen at compile time because QString::number does not take Points or
    // QString. The unit and the quotes keep different types from looking alike: text 42 is printed
    // in quotes, the number 42 without.
    if constexpr (std::is_same_v<T, Points>)
        return value->toShortest() + QStringLiteral(" points");
    else if constexpr (std::is_same_v<T, QString>)
        return u'"' + *value + u'"';
    else
        return QString::number(*value, 'g', 17);
}

// One reply with every kind of value the getters meet.
const char* const kSample = R"({
    "status": true,
    "msg": "Win Added Successfully",
    "usercredit": 1250.5,
    "credit_text": "1250.50",
    "credit_blank": " 7 ",
    "gametime": 42,
    "uid_text": "17",
    "ratio": 0.25,
    "big": 1e300,
    "flag": false,
    "nothing": null,
    "word": "abc",
    "history": [3, "7", 12.5],
    "mixed": [1, true],
    "object": {"a": 1}
})";

}  // namespace

// Each getter has a table of keys into the sample and a short test that compares one row. Several
// rows count on a key being missing from the sample: unique_id, seconds, credit and absent. Adding
// one of these there would break them.
class TestReply : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void status_data();
    void status();
    void text_data();
    void text();
    void number_data();
    void number();
    void integer_data();
    void integer();
    void points_data();
    void points();
    void lists();
    void displayText_data();
    void displayText();
    void acceptedReplyOrWhy_data();
    void acceptedReplyOrWhy();
};

// Valid JSON is not enough: a list, a bare string and a bare number are refused, since the getters
// need an object to look keys up in. Blanks around the object are allowed, other text after it is
// not.
void TestReply::decode_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("decodes");

    QTest::newRow("object") << QStringLiteral(R"({"status":true})") << true;
    // An object without keys still decodes. What is missing shows up later, when a getter is asked
    // for it.
    QTest::newRow("empty object") << QStringLiteral("{}") << true;
    QTest::newRow("object with blanks around") << QStringLiteral("  {\"a\":1}\n") << true;
    QTest::newRow("non-ASCII text") << QStringLiteral(R"({"msg":"Grüße €"})") << true;
    QTest::newRow("empty body") << QString() << false;
    QTest::newRow("html error page") << QStringLiteral("<html>502 Bad Gateway</html>") << false;
    QTest::newRow("array") << QStringLiteral("[1,2,3]") << false;
    QTest::newRow("bare text") << QStringLiteral(R"("true")") << false;
    QTest::newRow("bare number") << QStringLiteral("12") << false;
    QTest::newRow("cut short") << QStringLiteral(R"({"status":tr)") << false;
    QTest::newRow("trailing garbage") << QStringLiteral(R"({"status":true} x)") << false;
}

void TestReply::decode() {
    QFETCH(QString, body);
    QFETCH(bool, decodes);
    const std::optional<Reply> reply = Reply::decode(body);
    // This comparison comes before the reply is read: a failed QCOMPARE returns from the test, so
    // an empty optional is not dereferenced below.
    QCOMPARE(reply.has_value(), decodes);
    // The view compares the characters of the row's name; comparing the two char pointers would
    // compare addresses instead.
    if (QByteArrayView(QTest::currentDataTag()) == "non-ASCII text")
        QCOMPARE(reply->text(QStringLiteral("msg")), QStringLiteral("Grüße €"));
}

// True and False come from JSON booleans alone, and Wait from the exact lower-case text.
// Everything else, a missing status included, is Other, so a server that writes the word true in
// quotes is not taken as reporting success.
void TestReply::status_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<Reply::Status>("status");

    QTest::newRow("boolean true") << QStringLiteral(R"({"status":true})") << Reply::Status::True;
    QTest::newRow("boolean false") << QStringLiteral(R"({"status":false})") << Reply::Status::False;
    QTest::newRow("text wait") << QStringLiteral(R"({"status":"wait"})") << Reply::Status::Wait;
    QTest::newRow("text true is no success")
        << QStringLiteral(R"({"status":"true"})") << Reply::Status::Other;
    QTest::newRow("text false") << QStringLiteral(R"({"status":"false"})") << Reply::Status::Other;
    QTest::newRow("text Wait in capitals")
        << QStringLiteral(R"({"status":"Wait"})") << Reply::Status::Other;
    QTest::newRow("number 1") << QStringLiteral(R"({"status":1})") << Reply::Status::Other;
    QTest::newRow("null") << QStringLiteral(R"({"status":null})") << Reply::Status::Other;
    QTest::newRow("absent") << QStringLiteral(R"({"msg":"x"})") << Reply::Status::Other;
}

void TestReply::status() {
    QFETCH(QString, body);
    QFETCH(Reply::Status, status);
    // The optional is read unchecked, so each body in the table has to be a JSON object.
    QCOMPARE(Reply::decode(body)->status(), status);
}

void TestReply::text_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("text");

    QTest::newRow("string") << QStringLiteral("msg")
                            << std::optional<QString>(QStringLiteral("Win Added Successfully"));
    // The blanks around the 7 survive here, although the number getters skip them: the same key
    // gives 7 in their tables.
    QTest::newRow("string kept as it is")
        << QStringLiteral("credit_blank") << std::optional<QString>(QStringLiteral(" 7 "));
    QTest::newRow("whole number") << QStringLiteral("gametime")
                                  << std::optional<QString>(QStringLiteral("42"));
    // Numbers are turned into text without padding: 1250.5 stays 1250.5, and 42 gets no decimal
    // point.
    QTest::newRow("decimal number")
        << QStringLiteral("usercredit") << std::optional<QString>(QStringLiteral("1250.5"));
    // A boolean, a null and a list have no text and give absent, the same answer as a key that is
    // not there.
    QTest::newRow("boolean") << QStringLiteral("flag") << std::optional<QString>();
    QTest::newRow("null") << QStringLiteral("nothing") << std::optional<QString>();
    QTest::newRow("list") << QStringLiteral("history") << std::optional<QString>();
    QTest::newRow("absent") << QStringLiteral("unique_id") << std::optional<QString>();
}

void TestReply::text() {
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, text);
    QCOMPARE(describe(decoded(kSample).text(key)), describe(text));
}

// Numeric text is accepted beside real numbers, so 1250.5 and the text 1250.50 give the same
// value. A boolean is not counted as 0 or 1.
void TestReply::number_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<double>>("number");

    QTest::newRow("number") << QStringLiteral("usercredit") << std::optional<double>(1250.5);
    QTest::newRow("numeric text") << QStringLiteral("credit_text") << std::optional<double>(1250.5);
    QTest::newRow("numeric text with blanks")
        << QStringLiteral("credit_blank") << std::optional<double>(7.0);
    QTest::newRow("words") << QStringLiteral("word") << std::optional<double>();
    QTest::newRow("boolean") << QStringLiteral("flag") << std::optional<double>();
    QTest::newRow("null") << QStringLiteral("nothing") << std::optional<double>();
    QTest::newRow("absent") << QStringLiteral("seconds") << std::optional<double>();
}

void TestReply::number() {
    QFETCH(QString, key);
    QFETCH(std::optional<double>, number);
    // Both sides go through describe, which prints 17 significant digits, enough to tell any two
    // different doubles apart.
    QCOMPARE(describe(decoded(kSample).number(key)), describe(number));
}

void TestReply::integer_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<qint64>>("integer");

    QTest::newRow("number") << QStringLiteral("gametime") << std::optional<qint64>(42);
    QTest::newRow("numeric text") << QStringLiteral("uid_text") << std::optional<qint64>(17);
    QTest::newRow("text with blanks") << QStringLiteral("credit_blank") << std::optional<qint64>(7);
    // A fraction is refused, not rounded: 0.25 does not become 0, and the text 1250.50 does not
    // become 1250.
    QTest::newRow("fraction is not whole") << QStringLiteral("ratio") << std::optional<qint64>();
    QTest::newRow("fraction text is not whole")
        << QStringLiteral("credit_text") << std::optional<qint64>();
    // 1e300 is a whole number but far above the largest qint64, about 9.2e18. Converting it
    // without a range check would be undefined behaviour.
    QTest::newRow("out of range") << QStringLiteral("big") << std::optional<qint64>();
    QTest::newRow("words") << QStringLiteral("word") << std::optional<qint64>();
    QTest::newRow("absent") << QStringLiteral("seconds") << std::optional<qint64>();
}

void TestReply::integer() {
    QFETCH(QString, key);
    QFETCH(std::optional<qint64>, integer);
    QCOMPARE(describe(decoded(kSample).integer(key)), describe(integer));
}

void TestReply::points_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<Points>>("points");

    // Points are built from hundredths, so 1250.5 is 125050. The text 1250.50 must give the same
    // amount, or a balance would depend on how the server wrote it.
    QTest::newRow("number") << QStringLiteral("usercredit")
                            << std::optional<Points>(Points::fromHundredths(125050));
    QTest::newRow("numeric text") << QStringLiteral("credit_text")
                                  << std::optional<Points>(Points::fromHundredths(125050));
    // 1e300 is a valid double but no valid amount, so number() and points() differ in what they
    // accept.
    QTest::newRow("out of range") << QStringLiteral("big") << std::optional<Points>();
    QTest::newRow("words") << QStringLiteral("word") << std::optional<Points>();
    QTest::newRow("absent") << QStringLiteral("credit") << std::optional<Points>();
}

void TestReply::points() {
    QFETCH(QString, key);
    QFETCH(std::optional<Points>, points);
    QCOMPARE(describe(decoded(kSample).points(key)), describe(points));
}

void TestReply::lists() {
    const Reply reply = decoded(kSample);
    QCOMPARE(reply.list(QStringLiteral("history"))->size(), 3);
    // Text and an object are not treated as lists, and neither is wrapped into a list of one
    // element.
    QVERIFY(!reply.list(QStringLiteral("msg")));
    QVERIFY(!reply.list(QStringLiteral("object")));
    QVERIFY(!reply.list(QStringLiteral("absent")));

    // The elements follow the rules of text(): the numbers 3 and 12.5 are converted, the string 7
    // is taken as it is, and the order is kept.
    QCOMPARE(reply.textList(QStringLiteral("history")),
             QStringList({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12.5")}));
    // One element that is no text spoils the list: a caller must not get a shortened one.
    QVERIFY(!reply.textList(QStringLiteral("mixed")));
    QVERIFY(!reply.textList(QStringLiteral("absent")));
    // An empty list is a valid answer, different from an absent one, so a caller can tell no
    // entries from no data.
    QCOMPARE(decoded(R"({"data":[]})").textList(QStringLiteral("data")), QStringList());

    // A key whose value is null is present for has(), although the typed getters report it as
    // absent.
    QVERIFY(reply.has(QStringLiteral("nothing")));
    QVERIFY(!reply.has(QStringLiteral("absent")));
}

// Unlike text(), this conversion has no absent result: booleans become words, and null or
// undefined becomes an empty string, so it can be put on the screen directly.
void TestReply::displayText_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("string") << QJsonValue(QStringLiteral("NO WIN")) << QStringLiteral("NO WIN");
    QTest::newRow("whole number") << QJsonValue(150) << QStringLiteral("150");
    QTest::newRow("decimal number") << QJsonValue(12.5) << QStringLiteral("12.5");
    QTest::newRow("negative number") << QJsonValue(-0.05) << QStringLiteral("-0.05");
    // Thirteen digits must come out in full. A default conversion with six significant digits
    // would give 1.23457e+12.
    QTest::newRow("large whole number")
        << QJsonValue(1234567890123.0) << QStringLiteral("1234567890123");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    QTest::newRow("false") << QJsonValue(false) << QStringLiteral("false");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
}

void TestReply::displayText() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(Reply::displayText(value), text);
}

// The macro can stand before the last two definitions because the class already declares them, and
// the linker joins them up. The moc file is included at the end because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReply)
// The preamble of the screens that stay: one reason for each way a reply cannot be used, and the
// reply itself only when accepted.
void TestReply::acceptedReplyOrWhy_data() {
    // Kind and fault travel as int, which Qt Test can store and print without declaring a metatype
    // for either enum. The test casts the kind back.
    QTest::addColumn<int>("kind");  // RequestOutcome::Kind
    QTest::addColumn<QString>("body");
    // An empty reason doubles as the mark of an accepted reply, so every refused row needs a text
    // here.
    QTest::addColumn<QString>("why");  // empty: the reply is handed on
    QTest::addColumn<int>("fault");    // the plain preamble's: -1 none, else ReplyFault
    const int completed = int(RequestOutcome::Kind::Completed);
    const int none = -1;
    const int notJson = int(ReplyFault::NotJson);
    QTest::newRow("accepted") << completed << QStringLiteral(R"({"status":true,"data":[]})")
                              << QString() << none;
    // No reply came at all, so the body is not looked at. A network failure and a security failure
    // give the same text and the same fault.
    QTest::newRow("network failure") << int(RequestOutcome::Kind::NetworkError) << QString()
                                     << FailureText::kNetworkError << int(ReplyFault::NoReply);
    QTest::newRow("security failure") << int(RequestOutcome::Kind::SecurityError) << QString()
                                      << FailureText::kNetworkError << int(ReplyFault::NoReply);
    // The request itself completed, yet its body is an error page. This counts as NotJson and not
    // as NoReply, so a caller of the plain preamble can tell the two apart.
    QTest::newRow("not JSON") << completed << QStringLiteral("<html>502</html>")
                              << FailureText::kError << notJson;
    QTest::newRow("a JSON list, not an object")
        << completed << QStringLiteral("[true]") << FailureText::kError << notJson;
    QTest::newRow("empty body") << completed << QString() << FailureText::kError << notJson;
    // The server's own message is passed on when it has one. The plain preamble reports no fault,
    // because it leaves the status to its caller.
    QTest::newRow("refused with its text")
        << completed << QStringLiteral(R"({"status":false,"msg":"No draws today"})")
        << QStringLiteral("No draws today") << none;
    // A message of blanks would show the player nothing, so the general error text takes its
    // place, as it does when there is no message.
    QTest::newRow("refused with a blank text")
        << completed << QStringLiteral(R"({"status":false,"msg":"  "})") << FailureText::kError
        << none;
    QTest::newRow("refused without a text")
        << completed << QStringLiteral(R"({"status":false})") << FailureText::kError << none;
    QTest::newRow("status the text true")
        << completed << QStringLiteral(R"({"status":"true"})") << FailureText::kError << none;
    // Wait is a status of its own for the getter, but here it is refused like the rest: anything
    // except the boolean true keeps the reply back.
    QTest::newRow("status wait") << completed << QStringLiteral(R"({"status":"wait"})")
                                 << FailureText::kError << none;
    QTest::newRow("no status") << completed << QStringLiteral(R"({"data":[]})")
                               << FailureText::kError << none;
}

void TestReply::acceptedReplyOrWhy() {
    QFETCH(int, kind);
    QFETCH(QString, body);
    QFETCH(QString, why);
    QFETCH(int, fault);
    const RequestOutcome outcome{RequestOutcome::Kind(kind), body};

    // A list records each call, so a reason told twice fails the test just as one not told does.
    // An accepted reply must leave it empty.
    QStringList told;
    const std::optional<Reply> accepted =
        velmora::readAcceptedReply(outcome, [&told](const QString& text) { told.append(text); });
    QCOMPARE(accepted.has_value(), why.isEmpty());
    QCOMPARE(told, why.isEmpty() ? QStringList() : QStringList{why});

    QList<int> faults;
    const std::optional<Reply> read =
        velmora::readReply(outcome, [&faults](ReplyFault f) { faults.append(int(f)); });
    // The same outcome goes through the plain preamble. A body such as {"status":false} gives a
    // reply here with no fault, while the call above gave none and told the error text.
    QCOMPARE(read.has_value(), fault < 0);
    QCOMPARE(faults, fault < 0 ? QList<int>() : QList<int>{fault});
}

#include "tst_reply.moc"
