// Reading packets from a raw ICMP socket: only answers to our own request count, and short or
// malformed packets (anyone can send them) are skipped without reading past their end.
#include <QtTest>
#include <arpa/inet.h>
#include <cstring>

#include "nettools/icmpecho.h"

namespace {
constexpr quint16 identifier = 0x1234;
constexpr quint16 sequence = 0x0001;

quint32 address(const char* dotted) {
    // Starts at zero; inet_pton then writes the octets in network order, so the result can be
    // copied into a header or compared with replyAddress as it is.
    in_addr a{};
    ::inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

QByteArray ipHeader(const char* from, const char* to, quint8 protocol = 1) {
    QByteArray h(20, '\0');
    // Version 4 and a length of 5 words, 5 * 4 = 20 bytes. Total length and checksum stay 0, so
    // the rows marked ours need a parser that does not insist on them.
    h[0] = char(0x45);
    h[9] = char(protocol);
    const quint32 source = address(from);
    const quint32 destination = address(to);
    std::memcpy(h.data() + 12, &source, 4);
    std::memcpy(h.data() + 16, &destination, 4);
    return h;
}

QByteArray icmp(quint8 type, quint8 code, quint16 identifier, quint16 sequence) {
    QByteArray m(8, '\0');
    m[0] = char(type);
    m[1] = char(code);
    // High byte first: 0x1234 becomes 0x12 at offset 4 and 0x34 at offset 5.
    m[4] = char(identifier >> 8);
    m[5] = char(identifier & 0xFF);
    m[6] = char(sequence >> 8);
    m[7] = char(sequence & 0xFF);
    return m;
}

// An ICMP error from router about the echo we sent to target.
QByteArray error(quint8 type, quint8 code, const char* router, const char* target,
                 quint16 identifier = identifier, quint16 sequence = sequence) {
    // 20 + 8 + 20 + 8 = 56 bytes. The outer ICMP header holds 0 for both numbers, so ours stand
    // only in the quoted request (type 8).
    return ipHeader(router, "127.0.0.1") + icmp(type, code, 0, 0) + ipHeader("127.0.0.1", target) +
           icmp(8, 0, identifier, sequence);
}
} // namespace

class TestEchoReply : public QObject {
    Q_OBJECT
private slots:
    void packets_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<quint32>("status");
        QTest::addColumn<QString>("from");
        const QByteArray reply = ipHeader("192.0.2.1", "127.0.0.1") + icmp(0, 0, identifier, sequence);
        // clang-format off
        QTest::newRow("echo reply") << reply << true << IcmpStatus::Success << "192.0.2.1";
        QTest::newRow("reply with payload") << reply + "PINGECHOICMPTEST" << true << IcmpStatus::Success << "192.0.2.1";
        QTest::newRow("another program's reply") << ipHeader("192.0.2.1", "127.0.0.1") + icmp(0, 0, 0x9999, sequence) << false << 0u << "";
        QTest::newRow("an older sequence") << ipHeader("192.0.2.1", "127.0.0.1") + icmp(0, 0, identifier, 7) << false << 0u << "";
        // The sender expected is the router of the outer header, not the target.
        QTest::newRow("time exceeded") << error(11, 0, "198.51.100.1", "192.0.2.1") << true << IcmpStatus::TtlExpiredTransit << "198.51.100.1";
        QTest::newRow("port unreachable") << error(3, 3, "192.0.2.1", "192.0.2.1") << true << IcmpStatus::DestinationPortUnreachable << "192.0.2.1";
        QTest::newRow("error about another destination") << error(11, 0, "198.51.100.1", "203.0.113.9") << false << 0u << "";
        QTest::newRow("error about another program's echo") << error(11, 0, "198.51.100.1", "192.0.2.1", 0x9999) << false << 0u << "";
        QTest::newRow("redirect says nothing") << error(5, 1, "198.51.100.1", "192.0.2.1") << false << 0u << "";
        QTest::newRow("empty") << QByteArray() << false << 0u << "";
        QTest::newRow("IP header only") << ipHeader("192.0.2.1", "127.0.0.1") << false << 0u << "";
        // 0x4F claims 15 * 4 = 60 bytes, but the packet has 28.
        QTest::newRow("header length past the end") << QByteArray(1, char(0x4F)) + reply.mid(1) << false << 0u << "";
        // 0x41 claims 4 bytes, less than the 20 of the smallest IPv4 header.
        QTest::newRow("header length too small") << QByteArray(1, char(0x41)) + reply.mid(1) << false << 0u << "";
        // Leaves the quoted type, code and checksum but cuts off the identifier and sequence, so
        // nothing shows whose echo it was.
        QTest::newRow("error cut inside the quote") << error(11, 0, "198.51.100.1", "192.0.2.1").left(20 + 8 + 20 + 4) << false << 0u << "";
        QByteArray longQuote = error(11, 0, "198.51.100.1", "192.0.2.1");
        longQuote[28] = char(0x4F); // the quoted header claims 60 bytes that are not there
        QTest::newRow("quoted header past the end") << longQuote << false << 0u << "";
        // clang-format on
    }
    void packets() {
        QFETCH(QByteArray, packet);
        QFETCH(bool, ours);
        QFETCH(quint32, status);
        QFETCH(QString, from);
        const std::optional<EchoAnswer> answer =
            parseEchoReply(packet, address("192.0.2.1"), identifier, sequence);
        QCOMPARE(answer.has_value(), ours);
        if (!ours)
            return;
        QCOMPARE(answer->status, status);
        QCOMPARE(answer->replyAddress, address(qPrintable(from)));
        // The parser gets no send time, so it leaves the round trip at 0.
        QCOMPARE(answer->roundTripMs, 0u);
    }
};

QTEST_GUILESS_MAIN(TestEchoReply)
#include "tst_echoreply.moc"
