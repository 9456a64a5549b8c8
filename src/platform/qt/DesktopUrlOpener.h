#pragma once

#include "platform/UrlOpener.h"

namespace velmora {

// Hands the address to the desktop's browser.
class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override;
};

}  // namespace velmora
