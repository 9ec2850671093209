#pragma once

#include "core/mainwindows.h"

class AppContext;
class Navigator;

// The main windows as the other windows see them (see MainWindows), over the context's list.
class MainWindowDirectory : public MainWindows {
    Q_OBJECT
public:
    explicit MainWindowDirectory(AppContext& context);

    void openTypedInFirstWindow(const QString& typed, bool viaProxyPrefix) override;
    void openDirectlyInFirstWindow(const QString& address) override;
    QString firstWindowAddress() const override;
    void rereadBookmarks() override;
    PageView* newWindowForPage() override;

    // A main window to follow from now on (the context calls this as each one opens).
    void follow(Navigator* window);

private:
    AppContext& m_context;
};
