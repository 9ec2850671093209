#pragma once

#include <QPointer>
#include <QWidget>

// The shared windows each live in one slot of the AppContext: made on first use, deleted when they
// are closed (the slot then forgets them), brought forward when asked for again.
template <typename Window, typename Make> Window* showSharedWindow(QPointer<QWidget>& slot, Make make) {
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    auto* window = static_cast<Window*>(slot.data());
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
