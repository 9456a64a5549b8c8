#pragma once

#include <QLoggingCategory>

// The round engine's developer log, "velmora.engine": what its parts dropped or refused, and why.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
