/*
 * Defines the log categories with a warning threshold, so debug and information messages stay
 * silent until logging rules enable them.
 */
#include "core/logging.h"

Q_LOGGING_CATEGORY(logStartup, "varlo.startup", QtWarningMsg)
Q_LOGGING_CATEGORY(logAnonymity, "varlo.anonymity", QtWarningMsg)
Q_LOGGING_CATEGORY(logRelay, "varlo.relay", QtWarningMsg)
Q_LOGGING_CATEGORY(logNetTools, "varlo.nettools", QtWarningMsg)
Q_LOGGING_CATEGORY(logSaving, "varlo.saving", QtWarningMsg)
