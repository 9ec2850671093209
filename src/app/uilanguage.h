#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language the program speaks. Its own texts are its source texts; a French desktop gets the
// French translation, the C (POSIX) locale the source texts exactly as they stand, and any other
// desktop the English translation (the source texts, but for the few French ones among them).
namespace UiLanguage {

// "fr", "en", or "" (the source texts) for the desktop's languages, most wanted first (as
// QLocale::uiLanguages() gives them, e.g. "fr-FR", "en-US", "C").
QString forLanguages(const QStringList& uiLanguages);

// Installs the translations of language ("" for none) on app: the program's own and Qt's (the web
// engine's own texts follow the desktop's locale by themselves). Any translation installed before
// by this function is taken out first. Gives false when the program's translation is missing.
bool install(QCoreApplication& app, const QString& language);

} // namespace UiLanguage
