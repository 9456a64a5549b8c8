#pragma once

#include <QUrl>

namespace velmora {

// Opens an address in the system's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl& url) = 0;
};

}  // namespace velmora
