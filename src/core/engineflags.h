#pragma once

#include <QByteArray>

// The flags the web engine reads once, when it starts (QTWEBENGINE_CHROMIUM_FLAGS). What the user put
// there stays, and comes first.
namespace EngineFlags {
// Whether a flag starting with prefix is there.
bool hasFlagStartingWith(const QByteArray& prefix);
// Adds flag, unless it is there already.
void add(const QByteArray& flag);
// Adds item to the comma-separated list of a flag such as "--disable-blink-features": to the list
// already given, or as a new flag. The engine takes one value of such a flag, so the lists are merged.
void addToList(const QByteArray& flag, const QByteArray& item);
} // namespace EngineFlags
