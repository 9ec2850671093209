#include "app/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace UiLanguage {

QString forLanguages(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty())
        return QString();
    const QString first = uiLanguages.first();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") || first.isEmpty())
        return QString();
    if (first.startsWith(QLatin1String("fr"), Qt::CaseInsensitive))
        return QStringLiteral("fr");
    return QStringLiteral("en");
}

bool install(QCoreApplication& app, const QString& language) {
    // The translators live as long as the program (or until the language changes again).
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const std::unique_ptr<QTranslator>& translator : installed)
        app.removeTranslator(translator.get());
    installed.clear();
    if (language.isEmpty())
        return true;
    auto own = std::make_unique<QTranslator>();
    const bool found = own->load(QStringLiteral(":/translations/varlo_%1.qm").arg(language));
    if (found && app.installTranslator(own.get()))
        installed.push_back(std::move(own));
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_%1").arg(language),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        app.installTranslator(qt.get()))
        installed.push_back(std::move(qt));
    return found;
}

} // namespace UiLanguage
