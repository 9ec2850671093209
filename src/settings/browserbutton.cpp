#include "settings/browserbutton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "settings/registry.h"

namespace BrowserButton {

QList<QPair<QString, QString>> browserButtonValues(const QString& programFolder,
                                                   const QString& executableName) {
    // Paths are joined with "/": whoever reads this file on this system opens them as local paths.
    // The executable keeps its whole file name; programs here carry no extension for a shell to add.
    const QDir folder(programFolder);
    return {
        {QStringLiteral("ButtonText"), QStringLiteral("Varlo Navigator")},
        {QStringLiteral("CLSID"), QStringLiteral("{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}")},
        {QStringLiteral("Default Visible"), QStringLiteral("Yes")},
        {QStringLiteral("Exec"), folder.filePath(executableName)},
        {QStringLiteral("HotIcon"), folder.filePath(QStringLiteral("hoticon.ico"))},
        {QStringLiteral("Icon"), folder.filePath(QStringLiteral("Icon.ico"))},
        {QStringLiteral("MenuStatusBar"), QStringLiteral("Démarrer Varlo Navigator")},
        {QStringLiteral("MenuText"), QStringLiteral("Varlo Navigator")},
    };
}

void registerBrowserButton(const QString& programFolder, const QString& executableName) {
    // All eight in one rewrite of the file; the result is ignored (most users may not write there).
    Registry::setRegistryStrings(Registry::HKEY_LOCAL_MACHINE, browserButtonKeyPath,
                                 browserButtonValues(programFolder, executableName));
}

QPair<QString, QString> programToRegister() {
    if (!QCoreApplication::instance())
        return {};
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // The browser runs behind the small program users start, which sits beside it: the button starts
    // that one.
    const QFileInfo started(executable.dir(), QStringLiteral("varlo"));
    return {executable.absolutePath(),
            started.isExecutable() && executable.fileName() == QLatin1String("varlo-browser")
                ? started.fileName()
                : executable.fileName()};
}

void registerBrowserButton() {
    const auto [folder, executable] = programToRegister();
    if (!executable.isEmpty())
        registerBrowserButton(folder, executable);
}

} // namespace BrowserButton
