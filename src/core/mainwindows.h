#pragma once

#include <QObject>
#include <QString>

class PageView;

// What the program's other windows ask of its main windows, without knowing them: the open-URL,
// add-bookmark, update, support and page-information windows go through this and nothing else.
// "The first main window" is the first one opened, or the oldest one still open once it has closed;
// with no main window open, the requests do nothing.
class MainWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Typed text opened in the first main window as GO opens it; with viaProxyPrefix an anonymous
    // address takes the direct proxy form (the open-URL dialog) instead of the redirect page.
    virtual void openTypedInFirstWindow(const QString& typed, bool viaProxyPrefix) = 0;
    // An address opened in the first main window as it stands, never through the proxy.
    virtual void openDirectlyInFirstWindow(const QString& address) = 0;
    // The address of the first main window's page; empty when none is open.
    virtual QString firstWindowAddress() const = 0;
    // The first main window's bookmark list reads its folder again.
    virtual void rereadBookmarks() = 0;
    // A new main window, shown, for a page that another page opens; its page view takes that page.
    virtual PageView* newWindowForPage() = 0;

signals:
    // The last main window still open is closing.
    void lastWindowClosing();
};
