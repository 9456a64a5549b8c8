/*
 * Parses a reply into a JSON object, edits it and writes it out again, or damages its bytes
 * directly. mutate picks one of the two ways per call; the structural way changes keys one edit at
 * a time, with new values from hostileValue and some arrays handed to mutateList. All choices come
 * from one generator, so a reply depends on the seed and on the calls made before it.
 */
#pragma once

// Turns a well-formed reply into a hostile one: values of the wrong type or out of range, keys
// removed or added, the text cut short or scrambled. Deterministic for a given seed.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace velmora::fuzz {

class ReplyMutator {
public:
    explicit ReplyMutator(quint32 seed) : m_random(seed) {}

    // Three calls in four edit the parsed object and yield valid JSON, which gets past a parser;
    // the fourth damages the raw bytes.
    QByteArray mutate(const QByteArray& seed) {
        switch (m_random.bounded(4)) {
            case 0:
                return scramble(seed);
            default:
                return structural(seed);
        }
    }

private:
    QJsonValue hostileValue(int depth = 0) {
        // Cases 23 to 25 build containers and can be drawn only at depth 0 or 1. From depth 2 the
        // bound of 23 leaves plain values, which ends the recursion.
        switch (m_random.bounded(depth > 1 ? 23 : 26)) {
            case 0:
                return QJsonValue(QJsonValue::Null);
            case 1:
                return true;
            case 2:
                return false;
            case 3:
                return QStringLiteral("true");
            case 4:
                return QStringLiteral("wait");
            case 5:
                return QString();
            case 6:
                return QStringLiteral("5.3");
            case 7:
                return QStringLiteral("5.30");
            case 8:
                return 0;
            case 9:
                return -1;
            case 10:
                return 1e308;
            case 11:
                return -1e308;
            case 12:
                // 2^53 + 1 has no exact double, so the literal rounds to 9007199254740992.
                return 9007199254740993.0;
            case 13:
                return 0.005;
            case 14:
                return QStringLiteral("12abc");
            case 15:
                return QStringLiteral("2026-03-05");
            case 16:
                return QString(4096, u'x');
            case 17:
                // QStringLiteral takes its length from the literal, so the leading null character
                // stays in the string instead of ending it.
                return QStringLiteral("\u0000\u00e9\U0001F600");
            // Just outside a board of ten or twelve, past an int, the smallest whole number a
            // text can name, and past what points hold exactly.
            case 18:
                return 10;
            case 19:
                return 12;
            case 20:
                return 2147483648.0;
            case 21:
                return QStringLiteral("-9223372036854775808");
            case 22:
                return 1e15;
            case 23: {
                QJsonArray list;
                const int n = int(m_random.bounded(4));
                for (int i = 0; i < n; ++i)
                    list.append(hostileValue(depth + 1));
                return list;
            }
            case 24:
                return QJsonArray();
            default: {
                QJsonObject object;
                object.insert(QStringLiteral("status"), hostileValue(depth + 1));
                return object;
            }
        }
    }

    QByteArray structural(const QByteArray& seed) {
        // Text that isn't a JSON object gives an empty one here, and the first edit then adds a
        // key.
        QJsonObject object = QJsonDocument::fromJson(seed).object();
        const int edits = 1 + int(m_random.bounded(4));
        for (int i = 0; i < edits; ++i) {
            const QStringList keys = object.keys();
            const int choice = int(m_random.bounded(10));
            if (keys.isEmpty() || choice == 0) {
                object.insert(QStringLiteral("extra%1").arg(m_random.bounded(3)), hostileValue());
            } else {
                const QString key = keys.at(int(m_random.bounded(int(keys.size()))));
                const QJsonValue value = object.value(key);
                // Choice 1 drops the key, 2 to 4 edit an array in place, and 5 to 9 replace the
                // value. A value that isn't an array is replaced on 2 to 4 as well.
                if (choice == 1)
                    object.remove(key);
                else if (choice <= 4 && value.isArray())
                    object.insert(key, mutateList(value.toArray()));
                else
                    object.insert(key, hostileValue());
            }
        }
        if (m_random.bounded(20) == 0)  // not an object at all
            return QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // One entry of a list changed, dropped or added, or the list cut short: lists of the wrong
    // length and entries of the wrong kind or range.
    QJsonArray mutateList(QJsonArray list, int depth = 0) {
        const int size = int(list.size());
        // An empty list has no entry to pick, so it goes straight to the append case.
        switch (size == 0 ? 2 : m_random.bounded(5)) {
            case 0: {
                const int i = int(m_random.bounded(size));
                if (list.at(i).isArray() && depth < 1 && m_random.bounded(2) == 0)
                    list.replace(i, mutateList(list.at(i).toArray(), depth + 1));
                else
                    list.replace(i, hostileValue(1));
                break;
            }
            case 1:
                list.removeAt(int(m_random.bounded(size)));
                break;
            case 2:
                list.append(size > 0 && m_random.bounded(2) == 0 ? list.at(0) : hostileValue(1));
                break;
            case 3:
                // The limit, 1 to size, is drawn again on each check, so at least one entry stays.
                // With size 5, a draw of 2 gives 5 > 3 and drops one; a draw of 3 then gives 4 > 4
                // and stops.
                while (list.size() > 1 + int(m_random.bounded(size)))
                    list.removeLast();
                break;
            default:
                // size keeps the length from before the loop, so the up to 39 copies come from the
                // original entries.
                for (int n = int(m_random.bounded(40)); n > 0; --n)
                    list.append(list.at(int(m_random.bounded(size))));
                break;
        }
        return list;
    }

    QByteArray scramble(QByteArray text) {
        // Each case below needs an index into the text, and an empty one has none.
        if (text.isEmpty())
            return text;
        switch (m_random.bounded(3)) {
            case 0:
                text.truncate(int(m_random.bounded(int(text.size()))));
                break;
            case 1:
                text[int(m_random.bounded(int(text.size())))] = char(m_random.bounded(256));
                break;
            default:
                text.insert(int(m_random.bounded(int(text.size()))),
                            QByteArray(1 + int(m_random.bounded(8)), char(m_random.bounded(256))));
                break;
        }
        return text;
    }

    // Moves on with each draw, so adding or reordering one changes the replies after it.
    QRandomGenerator m_random;
};

}  // namespace velmora::fuzz
