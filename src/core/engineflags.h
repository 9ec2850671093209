#pragma once

#include <QByteArray>

// The flags the web engine reads once, when it starts (QTWEBENGINE_CHROMIUM_FLAGS). What the user put
// there stays, and comes first.
namespace EngineFlags {
// Whether a flag starting with prefix is there.
bool hasFlagStartingWith(const QByteArray& prefix);
// Adds flag, unless it is there already.
void add(const QByteArray& flag);
} // namespace EngineFlags
