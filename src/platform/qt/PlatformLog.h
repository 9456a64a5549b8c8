#pragma once

#include <QLoggingCategory>

// One category per platform seam, so support can switch on exactly the one they need
// (QT_LOGGING_RULES="velmora.platform.records.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcScheduler)
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
Q_DECLARE_LOGGING_CATEGORY(lcSecrets)
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcKeepAwake)
Q_DECLARE_LOGGING_CATEGORY(lcUrls)
