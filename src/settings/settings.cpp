#include "settings/settings.h"

#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

namespace {
QSettings openStore() {
    return QSettings(SettingsFilePath(), QSettings::IniFormat);
}
} // namespace

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Varlo/Varlo.ini");
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultText) {
    QSettings store = openStore();
    if (store.status() != QSettings::NoError)
        return defaultText;
    const QVariant value = store.value(section + QLatin1Char('/') + key);
    if (!value.isValid())
        return defaultText;
    return value.toString();
}

void WriteSetting(const QString& section, const QString& key, const QString& text) {
    QSettings store = openStore();
    if (store.status() != QSettings::NoError)
        return;
    store.setValue(section + QLatin1Char('/') + key, text);
    store.sync();
}

std::optional<bool> TextToBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

QString BooleanToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

std::optional<qint16> TextToInt16(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(number);
}

bool ReadBooleanChoice(const QString& key, bool defaultValue) {
    const QString text = ReadSetting(QStringLiteral("op"), key, BooleanToText(defaultValue));
    return TextToBoolean(text).value_or(false);
}
