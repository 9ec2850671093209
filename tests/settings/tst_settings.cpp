/*
 * Checks the settings store and the text converters with Qt Test tables: a slot ending in _data
 * fills the rows, and the slot of the same name runs once per row. The converter tests call their
 * function directly and compare the returned optional, with an out-of-range int in the table
 * standing for "no value". The store tests write under the group "op" and read the value back, so
 * they rely on the settings file being removed beforehand.
 */
#include <QFile>
#include <QtTest>

#include "settings/settings.h"

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, not just once per slot. Otherwise the "missing"
    // rows could find a popup value left by an earlier row or run.
    void init() { QFile::remove(settingsFilePath()); }

    void booleanReadings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: does not convert
        // clang-format off
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("lower true") << "true" << 1;
        QTest::newRow("upper FALSE") << "FALSE" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("minus one") << "-1" << 1;
        // Only a number equal to zero reads as false. Cutting 0.5 to an integer first would give 0
        // and fail this row.
        QTest::newRow("decimal") << "0.5" << 1;
        // Spaces around the word are ignored, but the space inside "Tru e" below makes the text
        // unreadable.
        QTest::newRow("padded") << " True " << 1;
        QTest::newRow("word") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("garbage") << "Tru e" << -1;
        // clang-format on
    }
    void booleanReadings() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> value = textToBoolean(text);
        // Rows that expect no value must branch off before value(), which throws on an empty
        // optional.
        if (expected < 0)
            QVERIFY(!value.has_value());
        else
            QCOMPARE(value.value(), expected == 1);
    }

    void choicesFromStore_data() {
        QTest::addColumn<QString>("stored"); // "<missing>" leaves the key out
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // clang-format off
        QTest::newRow("missing surf gives False") << "<missing>" << false << false;
        QTest::newRow("missing popup gives True") << "<missing>" << true << true;
        QTest::newRow("stored False") << "False" << true << false;
        QTest::newRow("stored True") << "True" << false << true;
        QTest::newRow("stored number") << "7" << false << true;
        // The default is true here, yet false is expected: the default stands in for an absent key
        // only, not for text that cannot be read.
        QTest::newRow("text that does not convert gives False") << "maybe" << true << false;
        // clang-format on
    }
    void choicesFromStore() {
        QFETCH(QString, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        // Skipping the write leaves the key absent. Writing an empty text instead would test a
        // different case, a key that is present.
        if (stored != QLatin1String("<missing>"))
            writeSetting("op", "popup", stored);
        QCOMPARE(readBooleanChoice("popup", defaultValue), expected);
    }

    void writeThenReadBack() {
        writeSetting("op", "puba", "12");
        // The semicolon, backslash, comma and equals sign can carry meaning in an INI file, so
        // this value shows that they survive the round trip.
        writeSetting("op", "proxy", "a;b\\c,d=e");
        QCOMPARE(readSetting("op", "puba", "0"), QString("12"));
        QCOMPARE(readSetting("op", "proxy", ""), QString("a;b\\c,d=e"));
        QCOMPARE(readSetting("op", "missing", "dflt"), QString("dflt"));
        QVERIFY(settingsFilePath().endsWith("/Varlo/Varlo.ini"));
    }

    // The store works on scratch copies in the user's runtime folder when it can write there, in the
    // temporary folder otherwise; either way the values go through and no scratch is left behind.
    void scratchFolder_data() {
        QTest::addColumn<QString>("runtime"); // "<scratch>": a fresh folder; "<unset>": no variable
        // clang-format off
        QTest::newRow("runtime folder") << "<scratch>";
        QTest::newRow("no runtime folder") << "<unset>";
        QTest::newRow("runtime folder missing") << "/nonexistent/varlo-runtime";
        QTest::newRow("runtime folder is a file") << "<file>";
        // clang-format on
    }
    void scratchFolder() {
        QFETCH(QString, runtime);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so
        // wasSet is needed to restore the right state.
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // A failing QVERIFY or QCOMPARE returns from the slot at once. The guard restores the
        // variable on that path too, so later rows see the original environment.
        auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("XDG_RUNTIME_DIR", before);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        if (runtime == QLatin1String("<scratch>")) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
        } else if (runtime == QLatin1String("<unset>")) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else if (runtime == QLatin1String("<file>")) {
            // Makes the variable name a plain file, under which no scratch copy can be created.
            QFile file(scratch.filePath("plain"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(file.fileName()));
        } else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
        writeSetting("op", "puba", "21");
        QCOMPARE(readSetting("op", "puba", "0"), QString("21"));
        const QStringList left = QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The file "plain" was made by this test itself, so it is the one entry that may remain.
        QVERIFY2(left.isEmpty() || left == QStringList{"plain"}, qPrintable(left.join(", ")));
    }

    void int16Readings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -100000: no value
        // clang-format off
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("thirty") << "30" << 30;
        QTest::newRow("padded") << " 5 " << 5;
        // The largest 16-bit value is 32767. A plain cast would wrap 40000 to -25536, but the row
        // wants no value.
        QTest::newRow("too large") << "40000" << -100000;
        QTest::newRow("not a number") << "abc" << -100000;
        QTest::newRow("empty") << "" << -100000;
        // clang-format on
    }
    void int16Readings() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto value = textToInt16(text);
        // -100000 lies outside -32768 to 32767, so it can never be confused with a real reading.
        if (expected == -100000)
            QVERIFY(!value.has_value());
        else
            QCOMPARE(int(value.value()), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
