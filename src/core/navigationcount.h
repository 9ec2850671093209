#pragma once

#include <QTimer>
#include <functional>
#include <optional>

// The count of addresses opened since the support window last showed ("puba" in the settings). It
// lives in memory: read from the store at its first use, and written back a moment after it changed
// and when asked (a window closing), so that opening an address never waits for the disk.
class NavigationCount {
public:
    using Read = std::function<int()>;
    using Write = std::function<void(int)>;

    NavigationCount();
    ~NavigationCount(); // stores a change not yet stored

    // Where the count is kept; until set, the count starts at 0 and is never stored.
    void setStore(Read read, Write write);
    bool hasStore() const { return bool(m_write); }

    int value();
    // Sets the count and stores it soon.
    void set(int count);
    // Writes a change not yet stored, now.
    void storeNow();

    // How long after a change the count is stored.
    static constexpr int storeDelayMs = 1000;

private:
    Read m_read;
    Write m_write;
    std::optional<int> m_count;
    bool m_changed = false;
    QTimer m_storeSoon;
};
