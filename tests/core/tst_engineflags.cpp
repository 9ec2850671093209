// The engine's start flags: what the program adds merges with what the user gave.
#include <QtTest>

#include "core/engineflags.h"

class TestEngineFlags : public QObject {
    Q_OBJECT
private slots:
    void addToList_data() {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("nothing given")   << QByteArray() << QByteArray("--disable-blink-features=WebTransport");
        QTest::newRow("other flags")     << QByteArray("--disable-gpu") << QByteArray("--disable-gpu --disable-blink-features=WebTransport");
        // A list the user gave is extended in place: the new name follows Foo after a comma, and
        // --x stays behind it.
        QTest::newRow("the user's list") << QByteArray("--disable-blink-features=Foo --x") << QByteArray("--disable-blink-features=Foo,WebTransport --x");
        QTest::newRow("there already")   << QByteArray("--disable-blink-features=WebTransport,Foo") << QByteArray("--disable-blink-features=WebTransport,Foo");
        QTest::newRow("empty list")      << QByteArray("--disable-blink-features=") << QByteArray("--disable-blink-features=WebTransport");
        // The flag must match by its whole name. This one begins with the same characters but is a
        // different flag, so it is left alone and a separate list is appended.
        QTest::newRow("a longer name")   << QByteArray("--disable-blink-features-x=1") << QByteArray("--disable-blink-features-x=1 --disable-blink-features=WebTransport");
        // clang-format on
    }
    void addToList() {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, after);
        // The environment variable is both input and output of addToList, and it outlives a row,
        // so each row sets it anew before the call. The second call below then starts from the
        // first one's result.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", given);
        EngineFlags::addToList("--disable-blink-features", "WebTransport");
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), after);
        EngineFlags::addToList("--disable-blink-features", "WebTransport"); // twice is once
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), after);
    }
};

QTEST_GUILESS_MAIN(TestEngineFlags)
#include "tst_engineflags.moc"
