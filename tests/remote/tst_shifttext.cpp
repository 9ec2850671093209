/*
 * Checks the text shift used for stored proxy values together with the range test that goes with
 * it. shiftText moves each character code by a key, adding for direction 0 and subtracting for 1,
 * and gives empty text for other directions or for input that is too long. It does not reject
 * codes that leave the 8-bit range, so a caller has to pass the result to isEightBit. Most tests
 * are table driven, with a _data function supplying the rows.
 */
#include <QtTest>
#include <limits>

#include "remote/shifttext.h"

class TestShiftText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("proxy prefix") << "http://proxy.example/cgi/proxy/nph-proxy.cgi/000000A/http/";
        // Builds the 95 codes from 0x20 to 0x7E in one string.
        QTest::newRow("printable ASCII") << [] { QString all;
            for (char16_t c = 0x20; c < 0x7F; ++c)
                all += QChar(c);
            return all;
        }();
        QTest::newRow("line break kept") << "http://a.example/p/\r\n";
        // The highest code here is U+00FC, so a key above 3 would push it past 0xFF and fail the
        // 8-bit check in roundTrip.
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("caf\xc3\xa9 \xc3\xbc\xc3\x9f");
        QTest::newRow("single character") << "x";
        // clang-format on
    }
    void roundTrip() {
        QFETCH(QString, text);
        const QString scrambled = shiftText(text, proxyShiftKey, 0);
        QCOMPARE(scrambled.size(), text.size());
        // Holds only for a non-zero key and non-empty text, which is why empty input has its own
        // test.
        QVERIFY(scrambled != text);
        // The leading :: is needed because this class has a slot of the same name that would hide
        // the function.
        QVERIFY(::isEightBit(scrambled));
        QCOMPARE(shiftText(scrambled, proxyShiftKey, 1), text);
    }

    void eachCodeMovesByTheShift() {
        QCOMPARE(shiftText("abc", 3, 0), QString("def"));
        QCOMPARE(shiftText("def", 3, 1), QString("abc"));
        // Adding a negative shift equals subtracting a positive one: 'd' is 100, and 100 - 3 gives
        // 97, 'a'.
        QCOMPARE(shiftText("def", -3, 0), QString("abc"));
        QCOMPARE(shiftText("abc", 0, 0), QString("abc"));
    }

    void otherDirectionsGiveEmpty_data() {
        QTest::addColumn<int>("direction");
        // clang-format off
        QTest::newRow("2") << 2;
        QTest::newRow("-1") << -1;
        QTest::newRow("largest") << std::numeric_limits<qint32>::max();
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
        // clang-format on
    }
    void otherDirectionsGiveEmpty() {
        QFETCH(int, direction);
        // The text itself is valid and not empty, so an empty result can come only from the
        // direction.
        const QString result = shiftText("http://a.example/", proxyShiftKey, direction);
        QVERIFY(result.isEmpty());
    }

    void emptyStaysEmpty_data() {
        QTest::addColumn<int>("direction");
        // clang-format off
        QTest::newRow("scramble") << 0;
        QTest::newRow("unscramble") << 1;
        QTest::newRow("other") << 2;
        // clang-format on
    }
    void emptyStaysEmpty() {
        QFETCH(int, direction);
        QVERIFY(shiftText(QString(), proxyShiftKey, direction).isEmpty());
    }

    void lengthLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("whole");
        // clang-format off
        QTest::newRow("exactly the limit is scrambled whole") << shiftTextMaxLength << true;
        // At 20001 characters the result is empty, not cut to the first 20000.
        QTest::newRow("one more gives empty") << shiftTextMaxLength + 1 << false;
        // clang-format on
    }
    void lengthLimit() {
        QFETCH(int, length);
        QFETCH(bool, whole);
        // Pins the limit itself, since the rows are built from the constant and would follow a
        // change to it unnoticed.
        QCOMPARE(shiftTextMaxLength, 20000);
        const QString text(length, QLatin1Char('a'));
        for (int direction : {0, 1}) {
            const QString result = shiftText(text, proxyShiftKey, direction);
            if (!whole) {
                QVERIFY(result.isEmpty());
                continue;
            }
            // Each character is expected to move by the key, up for direction 0 and down for 1.
            const QChar expected(direction == 0 ? u'a' + proxyShiftKey : u'a' - proxyShiftKey);
            QCOMPARE(result, QString(length, expected));
        }
    }

    // A damaged stored value leaves the 8-bit range; the caller sees it through isEightBit.
    void leavingEightBitRangeIsDetectable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        // clang-format off
        QTest::newRow("scrambling the top code") << QString(QChar(0xFF)) << 0;
        // A 16-bit code cannot be negative, so going below zero wraps round to a value near
        // 0xFFFF.
        QTest::newRow("unscrambling below zero") << QString(QChar(0x01)) << 1;
        // The euro sign is U+20AC, or 8364, and is still far above 255 after the shift.
        QTest::newRow("stored text beyond Latin-1") << QString::fromUtf8("\xe2\x82\xac") << 1;
        // clang-format on
    }
    void leavingEightBitRangeIsDetectable() {
        QFETCH(QString, text);
        QFETCH(int, direction);
        const QString result = shiftText(text, proxyShiftKey, direction);
        QCOMPARE(result.size(), text.size());
        QVERIFY(!::isEightBit(result));
    }

    void isEightBit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // clang-format off
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ASCII") << "http://a.example/" << true;
        QTest::newRow("NUL") << QString(QChar(0)) << true;
        QTest::newRow("Latin-1 top") << QString(QChar(0xFF)) << true;
        QTest::newRow("first code above") << QString(QChar(0x100)) << false;
        // The literal is split because b is a hex digit and would otherwise be read as part of the
        // \xac escape.
        QTest::newRow("euro sign among ASCII") << QString::fromUtf8("a\xe2\x82\xac" "b") << false;
        // clang-format on
    }
    void isEightBit() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(::isEightBit(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestShiftText)
#include "tst_shifttext.moc"
