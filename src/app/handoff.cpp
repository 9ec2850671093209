#include "app/handoff.h"

#include "app/startup.h"
#include "browser/navigator.h"
#include "core/appcontext.h"
#include "core/messages.h"

namespace HandOff {

Navigator* openWindowFor(AppContext& context, const QString& address) {
    auto* window = new Navigator(context, std::nullopt, nullptr, false);
    window->show();
    window->openGivenAddress(address);
    return window;
}

void openWindows(AppContext& context, const QStringList& addresses, int limit) {
    const QStringList valid = Startup::addressesToOpen(addresses);
    Navigator* front = nullptr;
    if (valid.isEmpty()) {
        front = new Navigator(context);
        front->show();
    }
    for (const QString& address : valid.mid(0, limit)) {
        Navigator* window = openWindowFor(context, address);
        if (!front)
            front = window;
    }
    front->raise();
    front->activateWindow();
    const QStringList rest = valid.mid(limit);
    if (rest.isEmpty())
        return;
    // The answer may come long after: the context lives as long as the program.
    context.messages().ask(front,
                           QCoreApplication::translate("HandOff",
                                                       "%1 more addresses were handed to Varlo. "
                                                       "Open them too, each in a window of its own?")
                               .arg(rest.size()),
                           Messages::applicationTitle(), [&context, rest, limit](bool yes) {
                               if (yes)
                                   openWindows(context, rest, limit);
                           });
}

} // namespace HandOff
