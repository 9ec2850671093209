// The network tools' module: reading typed hosts, addresses and names, the echo status table, the
// trace-line columns, and real ICMP echoes over loopback (root only).
#include <QtTest>

#include "fakeresolver.h"
#include "nettools/icmpecho.h"
#include "nettools/networktools.h"
#include "nettools/systemresolver.h"
#include "withouticmprights.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace NetworkTools;

class TestNetworkTools : public QObject {
    Q_OBJECT

private slots:
    void addressFromText_data();
    void addressFromText();
    void parseDottedAddress_data();
    void parseDottedAddress();
    void addressToText_data();
    void addressToText();
    void hostNameFromAddress_data();
    void hostNameFromAddress();
    void hostNameOfANameGivesTheOfficialNameOfItsAddress();
    void systemResolverReadsNumericTextWithoutAskingAnyone();
    void echoResultOf_data();
    void echoResultOf();
    void echoTimeLimit_data();
    void echoTimeLimit();
    void traceLine_data();
    void traceLine();

    void pingOfLoopbackGetsARealReply();
    void echoCarriesThePayloadAndTheTimeToLive();
    void negativeTimeLimitWaitsItsAbsoluteValue();
    void timeToLiveOutsideOneByteIsABadOption_data();
    void timeToLiveOutsideOneByteIsABadOption();
    void noRightToAnyIcmpSocketIsARunTimeError();

private:
};

// The column asked tells the two paths apart: none means the text was parsed as four numbers, a
// name means it went to the resolver. Text is parsed when it has at least three dots, at most
// fifteen characters and parts that do not add up to 0.
void TestNetworkTools::addressFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("address");
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<QList<QByteArray>>("asked");

    const QList<QByteArray> none;
    auto asked = [](const char* name) { return QList<QByteArray>{QByteArray(name)}; };
    QTest::newRow("dotted address is parsed, not resolved")
        << "192.168.0.1" << qint64(16820416) << "192.168.0.1" << none;
    // 1 + 2 * 256 + 3 * 65536 + 4 * 16777216 = 67305985.
    QTest::newRow("first octet is the low byte") << "1.2.3.4" << qint64(67305985) << "1.2.3.4" << none;
    // Fifteen characters is the longest text still parsed. All 32 bits set read as -1 because the
    // address is signed.
    QTest::newRow("fifteen characters, all ones, is -1")
        << "255.255.255.255" << qint64(-1) << "255.255.255.255" << none;
    // The sum of 0 sends even this valid address to the resolver, which has no such host here and
    // so gives 0 again.
    QTest::newRow("values adding to 0 are resolved")
        << "0.0.0.0" << qint64(0) << "0.0.0.0" << asked("0.0.0.0");
    QTest::newRow("no numbers are resolved") << "x.x.x.x" << qint64(0) << "0.0.0.0" << asked("x.x.x.x");
    // The sum is 1 + 2 + 3 + 0 = 6, so the text still counts as an address and the unreadable part
    // becomes 0.
    QTest::newRow("letters in a part read 0") << "1.2.3.abc" << qint64(197121) << "1.2.3.0" << none;
    QTest::newRow("octet above 255 reads 0") << "300.1.1.1" << qint64(16843008) << "0.1.1.1" << none;
    // The sign counts in the sum, -1 + 2 + 3 + 4 = 8, so the text is parsed; only then does the
    // negative octet read 0.
    QTest::newRow("negative octet reads 0") << "-1.2.3.4" << qint64(67305984) << "0.2.3.4" << none;
    QTest::newRow("empty part reads 0") << "1..3.4" << qint64(67305473) << "1.0.3.4" << none;
    QTest::newRow("five parts give 0") << "1.2.3.4.5" << qint64(0) << "0.0.0.0" << none;
    // Everything after the third dot is one number for the sum: 0 + 0 + 0 + 0.5 is not 0, so
    // nobody is asked. Parsing then finds five parts and gives 0.
    QTest::newRow("fraction after the third dot counts") << "0.0.0.0.5" << qint64(0) << "0.0.0.0" << none;
    QTest::newRow("two dots are resolved")
        << "1.2.3" << qint64(124007366) << "198.51.100.7" << asked("1.2.3");
    // Each part would be a valid octet, but the text is one character over the limit, so the
    // resolver's address is the one returned.
    QTest::newRow("sixteen characters are resolved")
        << "010.001.001.0001" << qint64(140784582) << "198.51.100.8" << asked("010.001.001.0001");
    QTest::newRow("sum of zero with a sign is resolved")
        << "-1.1.0.0" << qint64(0) << "0.0.0.0" << asked("-1.1.0.0");
    QTest::newRow("leading spaces are skipped") << " 192.0.2.9" << qint64(151126208) << "192.0.2.9" << none;
    QTest::newRow("host name is resolved")
        << "www.varlo.test" << qint64(91291851) << "203.0.113.5" << asked("www.varlo.test");
    QTest::newRow("empty text is resolved") << "" << qint64(0) << "0.0.0.0" << asked("");
}

void TestNetworkTools::addressFromText() {
    QFETCH(QString, text);
    QFETCH(qint64, address);
    QFETCH(QString, dotted);
    QFETCH(QList<QByteArray>, asked);

    // Only the names added here have an answer; other texts that reach the resolver come back as
    // 0.0.0.0.
    FakeResolver resolver;
    resolver.addHost("1.2.3", "198.51.100.7");
    resolver.addHost("010.001.001.0001", "198.51.100.8");
    resolver.addHost("www.varlo.test", "203.0.113.5");

    const HostAddress result = NetworkTools::addressFromText(text, resolver);
    QCOMPARE(NetworkTools::addressToText(result), dotted);
    QCOMPARE(qint64(result), address);
    // Must stay ahead of dottedAddressOf below, which uses the same resolver and can add a second
    // question to the list.
    QCOMPARE(resolver.namesAsked, asked);
    // The composition the window uses gives the same address as text.
    QCOMPARE(dottedAddressOf(text, resolver), dotted);
}

void TestNetworkTools::parseDottedAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dotted");

    QTest::newRow("four parts") << "203.0.113.9"
                                << "203.0.113.9";
    QTest::newRow("zeros") << "0.0.0.0"
                           << "0.0.0.0";
    QTest::newRow("three parts") << "1.2.3"
                                 << "0.0.0.0";
    QTest::newRow("trailing dot makes five parts") << "1.2.3.4."
                                                   << "0.0.0.0";
    QTest::newRow("no text") << ""
                             << "0.0.0.0";
    // Leading digits are enough: 2x reads 2, whereas a part that starts with a letter reads 0.
    QTest::newRow("part starting with digits") << "1.2x.3.4"
                                               << "1.2.3.4";
    QTest::newRow("plus sign") << "+1.2.3.4"
                               << "1.2.3.4";
    QTest::newRow("256 reads 0, the others stand") << "256.2.3.255"
                                                   << "0.2.3.255";
    // Twenty digits overflow the usual integer types, and the part must then read 0 rather than
    // some wrapped or clamped value.
    QTest::newRow("very long number reads 0") << "99999999999999999999.1.1.1"
                                              << "0.1.1.1";
}

void TestNetworkTools::parseDottedAddress() {
    QFETCH(QString, text);
    QFETCH(QString, dotted);
    QCOMPARE(NetworkTools::addressToText(NetworkTools::parseDottedAddress(text)), dotted);
}

void TestNetworkTools::addressToText_data() {
    QTest::addColumn<qint64>("address");
    QTest::addColumn<QString>("dotted");

    QTest::newRow("zero") << qint64(0) << "0.0.0.0";
    QTest::newRow("minus one") << qint64(-1) << "255.255.255.255";
    QTest::newRow("low byte first") << qint64(67305985) << "1.2.3.4";
    // The bit pattern is 0x80000000, so the three low bytes are 0 and the highest, written last,
    // is 128.
    QTest::newRow("negative") << qint64(-2147483648LL) << "0.0.0.128";
}

// Runs both directions, number to text and back, so a change of byte order in only one of the two
// functions fails here.
void TestNetworkTools::addressToText() {
    QFETCH(qint64, address);
    QFETCH(QString, dotted);
    QCOMPARE(NetworkTools::addressToText(HostAddress(address)), dotted);
    QCOMPARE(qint64(NetworkTools::parseDottedAddress(dotted)), address);
}

void TestNetworkTools::hostNameFromAddress_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain name") << QByteArray("host.varlo.test") << "host.varlo.test";
    // A null array, which the test takes as no reverse name to register at all.
    QTest::newRow("no name") << QByteArray() << "";
    QTest::newRow("spaces around are removed") << QByteArray("  host.varlo.test ") << "host.varlo.test";
    // The explicit length of 9 keeps the bytes after the NUL; without it the array would end at
    // host and the row would test nothing.
    QTest::newRow("cut before a NUL") << QByteArray("host\0rest", 9) << "host";
    QTest::newRow("at most 255 bytes") << QByteArray(300, 'a') << QString(255, QLatin1Char('a'));
}

void TestNetworkTools::hostNameFromAddress() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, name);
    FakeResolver resolver;
    if (!stored.isNull())
        resolver.addReverseName("192.0.2.44", stored);
    QCOMPARE(NetworkTools::hostNameFromAddress(NetworkTools::parseDottedAddress(QStringLiteral("192.0.2.44")),
                                               resolver),
             name);
    // One question is expected, for the address in the network order that FakeResolver::address
    // also gives.
    QCOMPARE(resolver.addressesAsked, QList<quint32>{FakeResolver::address("192.0.2.44")});
}

void TestNetworkTools::hostNameOfANameGivesTheOfficialNameOfItsAddress() {
    FakeResolver resolver;
    resolver.addHost("alias.varlo.test", "198.51.100.20", false);
    resolver.addReverseName("198.51.100.20", "official.varlo.test");
    QCOMPARE(hostNameOf(QStringLiteral("alias.varlo.test"), resolver), QStringLiteral("official.varlo.test"));
    QCOMPARE(hostNameOf(QStringLiteral("unknown.varlo.test"), resolver), QString());
}

void TestNetworkTools::systemResolverReadsNumericTextWithoutAskingAnyone() {
    // A numeric text is read by the resolver itself, so this asks no name server.
    SystemResolver resolver;
    QCOMPARE(NetworkTools::addressToText(resolveHostName(QStringLiteral("127.0.0.1"), resolver)),
             QStringLiteral("127.0.0.1"));
    // The length of 8 keeps the NUL inside the name. A C string would end after bad, so such a
    // name must give 0 instead of the address of a shorter one.
    QCOMPARE(resolveHostName(QString::fromLatin1("bad\0name", 8), resolver), 0);
}

// Besides a round trip there are three fixed results: -1 for a time-out, -2 for a bad buffer or
// option, and 0 for the other failures. A result of 0 can therefore also be a very fast reply.
void TestNetworkTools::echoResultOf_data() {
    QTest::addColumn<quint32>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("hopIsRouter");

    QTest::newRow("success gives the round trip") << IcmpStatus::Success << 23 << false;
    QTest::newRow("buffer too small") << IcmpStatus::BufferTooSmall << -2 << false;
    QTest::newRow("bad option") << IcmpStatus::BadOption << -2 << false;
    QTest::newRow("timed out") << IcmpStatus::TimedOut << -1 << false;
    // The one status besides success that keeps the round trip, and the one that fills in hop: a
    // trace learns its routers from it.
    QTest::newRow("time-to-live expired names the router") << IcmpStatus::TtlExpiredTransit << 23 << true;
    QTest::newRow("host unreachable") << IcmpStatus::DestinationHostUnreachable << 0 << false;
    QTest::newRow("net unreachable") << IcmpStatus::DestinationNetUnreachable << 0 << false;
    QTest::newRow("port unreachable") << IcmpStatus::DestinationPortUnreachable << 0 << false;
    QTest::newRow("packet too big") << IcmpStatus::PacketTooBig << 0 << false;
    QTest::newRow("expired in reassembly") << IcmpStatus::TtlExpiredReassembly << 0 << false;
    QTest::newRow("bad destination") << IcmpStatus::BadDestination << 0 << false;
    QTest::newRow("general failure") << IcmpStatus::GeneralFailure << 0 << false;
}

void TestNetworkTools::echoResultOf() {
    QFETCH(quint32, status);
    QFETCH(int, result);
    QFETCH(bool, hopIsRouter);
    const HostAddress router = NetworkTools::parseDottedAddress(QStringLiteral("192.0.2.1"));
    // Starts at a value no row expects, so a hop left untouched shows up as a failure.
    HostAddress hop = 12345;
    QCOMPARE(NetworkTools::echoResultOf(status, 23, router, hop), result);
    QCOMPARE(hop, hopIsRouter ? router : 0);
}

void TestNetworkTools::echoTimeLimit_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("waited");

    QTest::newRow("positive") << 2000 << 2000;
    QTest::newRow("negative acts as its absolute value") << -300 << 300;
    QTest::newRow("above the cap") << 40000 << 32767;
    QTest::newRow("at the cap") << 32767 << 32767;
    QTest::newRow("large negative is capped") << -40000 << 32767;
    // Its absolute value does not fit in an int, so negating it as an int would overflow; the
    // expected result is the cap.
    QTest::newRow("smallest integer") << std::numeric_limits<int>::min() << 32767;
    QTest::newRow("zero") << 0 << 0;
}

void TestNetworkTools::echoTimeLimit() {
    QFETCH(int, given);
    QFETCH(int, waited);
    QCOMPARE(NetworkTools::echoTimeLimit(given), waited);
}

// The line is padded to fixed widths: 4 for the hop, 8 for the time and 16 for the address, with
// the name unpadded after them. The address thus starts at column 12 and the name at column 28.
void TestNetworkTools::traceLine_data() {
    QTest::addColumn<int>("hop");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("hopText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");

    QTest::newRow("router answering in 12 ms") << 1 << 12 << "192.0.2.1"
                                               << "gw.varlo.test"
                                               << "1   12 ms   192.0.2.1       gw.varlo.test";
    QTest::newRow("time-out") << 7 << -1 << "203.0.113.1"
                              << ""
                              << "7   Timeout 203.0.113.1     ";
    QTest::newRow("error") << 2 << -2 << "203.0.113.1"
                           << "t"
                           << "2   Err!    203.0.113.1     t";
    QTest::newRow("unhandled status reads 0 ms") << 3 << 0 << "0.0.0.0"
                                                 << ""
                                                 << "3   0 ms    0.0.0.0         ";
    // 1000 fills its 4 characters and 12345 ms its 8, so they touch what follows. The longest
    // address has 15 characters and keeps one space.
    QTest::newRow("full columns get no space") << 1000 << 12345 << "255.255.255.255"
                                               << "n"
                                               << "100012345 ms255.255.255.255 n";
}

void TestNetworkTools::traceLine() {
    QFETCH(int, hop);
    QFETCH(int, result);
    QFETCH(QString, hopText);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QCOMPARE(NetworkTools::traceLine(hop, result, hopText, name), line);
}

void TestNetworkTools::pingOfLoopbackGetsARealReply() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    HostAddress hop = 1;
    const qint32 result = echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), 2000, 64,
                                    QByteArray(echoPayload), hop);
    QVERIFY2(result >= 0, qPrintable(QString::number(result)));
    QVERIFY(result < 2000);
    QCOMPARE(hop, 0);
    const QString text = pingTarget(QStringLiteral("127.0.0.1"));
    // Loopback answers in well under a millisecond: that is a time, never the "0 ms" of a failure.
    QVERIFY2(QRegularExpression(QStringLiteral("^(<1|[1-9]\\d*) ms$")).match(text).hasMatch(),
             qPrintable(text));
}

void TestNetworkTools::echoCarriesThePayloadAndTheTimeToLive() {
    // A raw socket of our own sees every ICMP message that loopback delivers, our request included.
    const int watcher = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    if (watcher < 0)
        QSKIP("needs a raw ICMP socket (root) to watch the echo on loopback");
    HostAddress hop = 0;
    // 77 is unlike the 64 used elsewhere, so finding it in the packet shows that the argument was
    // really applied.
    QVERIFY(echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), 2000, 77,
                      QByteArray(echoPayload), hop) >= 0);
    bool seen = false;
    for (int i = 0; i < 1000 && !seen; ++i) {
        unsigned char packet[1500];
        const ssize_t got = ::recv(watcher, packet, sizeof packet, 0);
        if (got <= 0)
            break;
        // Raw IPv4 sockets deliver the IP header too. Its low four bits count 4-byte words, so 5
        // gives 20, and the payload starts 8 bytes of ICMP header later, at 28.
        const int header = (packet[0] & 0x0F) * 4;
        const QByteArray data(reinterpret_cast<const char*>(packet) + header + 8, int(got) - header - 8);
        // The reply carries the same payload, so the type has to be checked as well: 8 is the
        // request, 0 the reply.
        if (packet[header] == 8 && data == QByteArray(echoPayload)) {
            // Byte 8 of the IP header is the time to live.
            QCOMPARE(int(packet[8]), 77);
            QCOMPARE(data.size(), 16);
            seen = true;
        }
    }
    ::close(watcher);
    QVERIFY2(seen, "our echo request was not seen on loopback");
}

// Loopback answers long before either limit, so this shows only that a negative limit and one
// above the cap still get a reply. The exact values are covered by echoTimeLimit.
void TestNetworkTools::negativeTimeLimitWaitsItsAbsoluteValue() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    HostAddress hop = 0;
    QVERIFY(echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), -2000, 64,
                      QByteArray(echoPayload), hop) >= 0);
    QVERIFY(echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), 100000, 64,
                      QByteArray(echoPayload), hop) >= 0);
}

// The header field is one byte, so 256 would wrap to 0 if it were merely cut down. Values outside
// the range must give -2, the result of BadOption.
void TestNetworkTools::timeToLiveOutsideOneByteIsABadOption_data() {
    QTest::addColumn<int>("timeToLive");
    QTest::newRow("zero") << 0;
    QTest::newRow("256") << 256;
    QTest::newRow("negative") << -5;
}

void TestNetworkTools::timeToLiveOutsideOneByteIsABadOption() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(int, timeToLive);
    HostAddress hop = 0;
    QCOMPARE(echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), 1000, timeToLive,
                       QByteArray(echoPayload), hop),
             -2);
}

void TestNetworkTools::noRightToAnyIcmpSocketIsARunTimeError() {
    if (const QString why = whyRightsCannotBeTaken(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Has to live until the last check, because the rights are missing only while it exists.
    WithoutIcmpRights without;
    QVERIFY2(without.error().isEmpty(), qPrintable(without.error()));
    // Confirms that neither kind of socket is left before the exceptions below are put down to
    // that.
    QCOMPARE(IcmpEcho::availableKind(), IcmpEcho::SocketKind::None);
    HostAddress hop = 0;
    QVERIFY_THROWS_EXCEPTION(IcmpUnavailable,
                             echoProbe(NetworkTools::parseDottedAddress(QStringLiteral("127.0.0.1")), 1000,
                                       64, QByteArray(echoPayload), hop));
    // pingTarget lets the exception through instead of turning it into an answer text, so its
    // caller can tell missing rights from a host that does not reply.
    QVERIFY_THROWS_EXCEPTION(IcmpUnavailable, pingTarget(QStringLiteral("127.0.0.1")));
}

QTEST_GUILESS_MAIN(TestNetworkTools)
#include "tst_networktools.moc"
