/*
 * Defines the print log category, which by default drops debug messages.
 */
#include "platform/PrintService.h"

Q_LOGGING_CATEGORY(lcPrint, "velmora.print", QtInfoMsg)
