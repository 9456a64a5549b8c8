#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace velmora::test {

// A list of texts written as plain literals, for table rows.
inline QStringList texts(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

}  // namespace velmora::test
