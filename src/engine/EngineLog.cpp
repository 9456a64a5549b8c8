/*
 * Defines the engine's log category, with debug messages off by default.
 */
#include "engine/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "velmora.engine", QtInfoMsg)
