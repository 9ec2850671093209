/*
 * Caches one integer between a lazy read and a delayed write, with a single-shot timer joining
 * bursts of changes into one write.
 */
#include "core/navigationcount.h"

NavigationCount::NavigationCount() {
    m_storeSoon.setSingleShot(true);
    m_storeSoon.setInterval(storeDelayMs);
    QObject::connect(&m_storeSoon, &QTimer::timeout, [this] { storeNow(); });
}

NavigationCount::~NavigationCount() {
    storeNow();
}

void NavigationCount::setStore(Read read, Write write) {
    m_read = std::move(read);
    m_write = std::move(write);
    // Forgets the cached count and any change not yet stored, so the next value() asks the new
    // store.
    m_count.reset();
    m_changed = false;
}

int NavigationCount::value() {
    if (!m_count)
        m_count = m_read ? m_read() : 0;
    return *m_count;
}

void NavigationCount::set(int count) {
    m_count = count;
    m_changed = true;
    // Starting a running timer restarts it, so the delay counts from the latest change.
    m_storeSoon.start();
}

void NavigationCount::storeNow() {
    m_storeSoon.stop();
    if (m_changed && m_count && m_write)
        m_write(*m_count);
    m_changed = false;
}
