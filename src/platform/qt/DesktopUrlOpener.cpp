#include "platform/qt/DesktopUrlOpener.h"

#include <QDesktopServices>

#include "platform/qt/PlatformLog.h"

namespace velmora {

void DesktopUrlOpener::open(const QUrl& url) {
    // Only the host and path: a query could carry something that does not belong in a log.
    const QString shown =
        url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    if (!url.isValid()) {
        qCWarning(lcUrls) << "not opening an invalid address";
        return;
    }
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcUrls) << "the desktop could not open" << shown;
    else
        qCDebug(lcUrls) << "opened" << shown;
}

}  // namespace velmora
