#include "loggingnameserver.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>
#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
constexpr quint16 typeA = 1;
constexpr quint16 classIn = 1;
constexpr int headerSize = 12;
} // namespace

LoggingNameServer::LoggingNameServer(QObject* parent) : QObject(parent) {}

bool LoggingNameServer::listen() {
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(address, 53))
        return false;
    connect(m_socket, &QUdpSocket::readyRead, this, [this] {
        while (m_socket->hasPendingDatagrams()) {
            const QNetworkDatagram query = m_socket->receiveDatagram();
            QByteArray name;
            const QByteArray reply = answer(query.data(), &name);
            // Malformed queries get no reply and are not logged.
            if (reply.isEmpty())
                continue;
            m_asked.append(name);
            m_socket->writeDatagram(reply, query.senderAddress(), quint16(query.senderPort()));
        }
    });
    return true;
}

QByteArrayList LoggingNameServer::namesAskedUnder(const QByteArray& suffix) const {
    QByteArrayList found;
    // Names are stored in lower case, so the suffix must be too; repeats are dropped in order of
    // first asking.
    for (const QByteArray& name : m_asked)
        if (name.endsWith(suffix) && !found.contains(name))
            found.append(name);
    return found;
}

QByteArray LoggingNameServer::answer(const QByteArray& query, QByteArray* askedName) {
    // The shortest question takes 5 bytes: the empty label, type and class. Offset 4 holds the
    // question count, which must be 1.
    if (query.size() < headerSize + 5 || qFromBigEndian<quint16>(query.constData() + 4) != 1)
        return {};
    // The question: labels up to the empty one, then its type and class.
    QByteArray name;
    qsizetype at = headerSize;
    while (at < query.size() && query.at(at) != 0) {
        const int length = quint8(query.at(at));
        // A label has at most 63 bytes, and a byte must follow it for the next length. For a.test,
        // at goes from 12 to 14 to 19, so questionEnd is 24.
        if (length > 63 || at + 1 + length >= query.size())
            return {};
        if (!name.isEmpty())
            name += '.';
        name += query.mid(at + 1, length).toLower();
        at += 1 + length;
    }
    if (at + 5 > query.size())
        return {};
    const qsizetype questionEnd = at + 5;
    const quint16 type = qFromBigEndian<quint16>(query.constData() + at + 1);
    if (askedName)
        *askedName = name;

    const bool known = name.endsWith(".test");
    // Other types under .test get success with no records, which says that the name exists.
    const bool withAddress = known && type == typeA;
    // Anything after the question is cut off, so the later record counts must be zeroed.
    QByteArray answer = query.left(questionEnd);
    answer[2] = char(0x80 | (query.at(2) & 0x01)); // an answer, recursion as asked
    answer[3] = char(known ? 0x80 : 0x83);         // recursion available; no such name otherwise
    qToBigEndian<quint16>(withAddress ? 1 : 0, answer.data() + 6);
    qToBigEndian<quint16>(0, answer.data() + 8);
    qToBigEndian<quint16>(0, answer.data() + 10);
    if (withAddress) {
        // 0xc0 0x0c points back to the name at offset 12; then come type, class, a 60-second
        // lifetime, length 4 and the address.
        const char record[] = {char(0xc0), 0x0c, 0, typeA, 0, classIn, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
        answer.append(record, sizeof record);
    }
    return answer;
}

QString useOwnNameServer(const QHostAddress& address) {
    if (geteuid() != 0)
        return QStringLiteral("needs root for a mount namespace");
    // Private propagation keeps the later bind mount from reaching the parent namespace. Unshare
    // affects the calling thread and what it starts afterwards.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("no mount namespace of its own");
    char path[] = "/tmp/varlo-resolv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return QStringLiteral("no temporary file");
    const QByteArray text =
        "nameserver " + address.toString().toLatin1() + "\noptions attempts:1 timeout:1\n";
    const bool written = write(fd, text.constData(), size_t(text.size())) == text.size();
    close(fd);
    const bool bound = written && mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    // The bind mount keeps the file's content reachable after its name is gone.
    unlink(path);
    return bound ? QString() : QStringLiteral("could not put a resolv.conf in place");
}
