#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The toolbar button that the platform browser reads from the machine-wide registry root: one key
// with a fixed identity, rewritten at every start so that it points at the running copy.
namespace BrowserButton {

// Key path of the button, relative to the machine-wide root.
inline const QString browserButtonKeyPath = QStringLiteral(
    "Software\\Microsoft\\Internet Explorer\\Extensions\\{ECC5777A-6E88-BFCE-13CE-81F134789E7B}");

// The eight values of the button, in the order they are written. programFolder has no trailing
// separator; executableName is the file name of the program in it.
QList<QPair<QString, QString>> browserButtonValues(const QString& programFolder,
                                                   const QString& executableName);

// Writes the eight values for the running executable (its folder and file name as the system
// reports them), in one rewrite of the file. Failures (no right to write the machine-wide file) are
// not reported: start-up goes on. Needs a QCoreApplication; does nothing without.
void registerBrowserButton();
// The same for a given program folder and executable file name (from any thread).
void registerBrowserButton(const QString& programFolder, const QString& executableName);
// The running executable's folder and the file name the button starts (the small program beside the
// browser, when there is one); empty without a QCoreApplication. On the application's thread.
QPair<QString, QString> programToRegister();

} // namespace BrowserButton
