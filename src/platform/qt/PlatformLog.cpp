/*
 * Defines the logging categories the header declares, each enabled from info level up, so debug
 * messages need a logging rule to appear.
 */
#include "platform/qt/PlatformLog.h"

Q_LOGGING_CATEGORY(lcScheduler, "velmora.platform.scheduler", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecords, "velmora.platform.records", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSecrets, "velmora.platform.secrets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSound, "velmora.platform.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeepAwake, "velmora.platform.keepawake", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUrls, "velmora.platform.urls", QtInfoMsg)
