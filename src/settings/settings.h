#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The per-user settings store: texts addressed by section and key, in
// $XDG_CONFIG_HOME/Varlo/Varlo.ini. Every key of the program is in section "op".

// The stored text, or defaultText when the key was never written or the store cannot be read whole
// (garbled, a folder in its place).
QString readSetting(const QString& section, const QString& key, const QString& defaultText);
// Stores text, replacing an old value. The file is replaced whole or not at all: a failed write (a
// full disk) keeps it as it was and gives false, with why in plain words; a store that cannot be read
// back as a whole (garbled, a folder in its place) is left untouched so no other value is lost.
bool writeSetting(const QString& section, const QString& key, const QString& text, QString* why = nullptr);
// Several keys at once ("section/key" to text), read from one look at the store: a key that was never
// written, or a store that cannot be read whole, gives no entry.
QHash<QString, QString> readSettings(const QStringList& sectionKeys);
// Several keys written in one replacement of the file ("section/key" to text; an empty text removes
// the key), all or none, as writeSetting writes one.
bool writeSettings(const QHash<QString, QString>& sectionKeys, QString* why = nullptr);
// Removes key; the rest of the store stays as it was.
bool removeSetting(const QString& section, const QString& key, QString* why = nullptr);

// Removes the scratch folders of reads and writes that a killed run left behind.
void removeLeftoverSettingsScratch();

// Where the store lives.
QString settingsFilePath();

// True when the INI file at path is missing or parses whole. It reads a private copy, never seen by
// QSettings's per-process cache, so it answers the same every time (see settings.cpp).
bool iniFileReadsWhole(const QString& path);

// "True"/"False" in any letter case, or a number (0 False, any other True). Anything else: no value.
std::optional<bool> textToBoolean(const QString& text);
QString booleanToText(bool value);
// A decimal 16-bit integer, or no value.
std::optional<qint16> textToInt16(const QString& text);

// The readings the program makes of its stored choices.
// "surf", "popup": stored text converted; a missing key gives the default, a text that does not
// convert gives False.
bool readBooleanChoice(const QString& key, bool defaultValue);
