#pragma once

#include <QLoggingCategory>

// The program's log, one category per part. Only information is logged, and it is off unless asked
// for: QT_LOGGING_RULES="varlo.*=true" (or one part, "varlo.relay=true") prints it on standard error.
Q_DECLARE_LOGGING_CATEGORY(logStartup)   // varlo.startup: the start-up fetches and what they decided
Q_DECLARE_LOGGING_CATEGORY(logAnonymity) // varlo.anonymity: the request guard's decisions
Q_DECLARE_LOGGING_CATEGORY(logRelay)     // varlo.relay: refusals, rewritten redirects, dropped connections
Q_DECLARE_LOGGING_CATEGORY(logNetTools)  // varlo.nettools: ping, trace route, names
Q_DECLARE_LOGGING_CATEGORY(logSaving)    // varlo.saving: saves that failed
