/*
 * Builds a chain of network namespaces with the ip program and takes it down again. The
 * constructor only settles the names; build() clears leftovers, makes the namespaces, sets their
 * sysctls, joins neighbours with veth pairs and gives the nodes addresses and routes, stopping at
 * the first step that fails. The position in m_nodes decides a node's part: 0 is the client, 1 to
 * m_routers are routers, the last is the target, and link i joins nodes i and i+1. A lab's
 * commands go through run(), which bounds their time and leaves the reason of a failure in
 * m_error.
 */
#include "netnslab.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

const QString kNetnsRun = QStringLiteral("/run/netns");
const QString kNetnsEtc = QStringLiteral("/etc/netns");
const QString kPrefix = QStringLiteral("vlab");

// QSaveFile writes beside the target and renames at commit(), so a reader sees the old file or the
// whole new one. A failed write makes commit() false, which is why write() is not checked by
// itself.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

} // namespace

// Process 4711 with tag "a" and two routers gets vlab4711-a-c, vlab4711-a-r1, vlab4711-a-r2 and
// vlab4711-a-t. The process id must follow the prefix directly, because removeStale() reads it
// from there. Two labs alive in one process need different tags, or their names collide.
NetnsLab::NetnsLab(int routers, const QString& tag) : m_routers(std::max(0, routers)) {
    const QString base = QStringLiteral("%1%2-%3-").arg(kPrefix).arg(getpid()).arg(tag);
    m_nodes << base + QStringLiteral("c");
    for (int i = 1; i <= m_routers; ++i)
        m_nodes << base + QStringLiteral("r%1").arg(i);
    m_nodes << base + QStringLiteral("t");
}

NetnsLab::~NetnsLab() {
    remove(m_nodes);
}

QString NetnsLab::ipProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("ip"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

QString NetnsLab::whyNotBuildable() {
    if (geteuid() != 0)
        return QStringLiteral("needs root: labs are network namespaces that send ICMP");
    // Root of a user namespace (unshare --map-root-user) may not mount /run/netns.
    QFile map(QStringLiteral("/proc/self/uid_map"));
    // The first user namespace maps each id to itself: from 0, to 0, for 4294967295 ids.
    // simplified() folds the column padding into single spaces so that the texts compare equal. A
    // map that cannot be opened does not count against the process.
    if (map.open(QIODevice::ReadOnly) && map.readAll().simplified() != QByteArray("0 0 4294967295"))
        return QStringLiteral(
            "needs root of the machine, not of a user namespace, to make named network namespaces");
    if (ipProgram().isEmpty())
        return QStringLiteral("needs the ip program (iproute2) to build network namespaces");
    return {};
}

bool NetnsLab::namespaceExists(const QString& name) {
    return QFileInfo::exists(kNetnsRun + QLatin1Char('/') + name);
}

QPair<QString, QString> NetnsLab::linkAddresses(int link) const {
    if (link == m_routers)
        return {QStringLiteral("203.0.113.2"), QStringLiteral("203.0.113.1")};
    if (link == 0)
        return {QStringLiteral("198.51.100.1"), QStringLiteral("198.51.100.2")};
    return {QStringLiteral("192.0.2.%1").arg(4 * link + 1), QStringLiteral("192.0.2.%1").arg(4 * link + 2)};
}

QString NetnsLab::clientAddress() const {
    return linkAddresses(0).first;
}

QString NetnsLab::routerAddress(int number) const {
    return linkAddresses(number - 1).second;
}

bool NetnsLab::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                   QByteArray* output, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    // End of input is what ends a batch: ip reads commands from standard input until then and
    // would otherwise wait until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        m_error = QStringLiteral("%1 %2: no end within %3 ms")
                      .arg(program, arguments.join(QLatin1Char(' ')))
                      .arg(timeoutMs);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed (%3): %4")
                      .arg(program, arguments.join(QLatin1Char(' ')))
                      .arg(process.exitCode())
                      .arg(QString::fromLocal8Bit(output ? process.readAllStandardError() : process.readAll())
                               .trimmed());
        return false;
    }
    return true;
}

bool NetnsLab::ip(const QStringList& arguments, const QByteArray& batch) {
    return run(ipProgram(), arguments, batch, nullptr, 30000);
}

bool NetnsLab::build() {
    if (ipProgram().isEmpty()) {
        m_error = QStringLiteral("the ip program (iproute2) is not installed");
        return false;
    }
    removeStale();
    QByteArray batch;
    for (const QString& node : m_nodes)
        batch += "netns add " + node.toUtf8() + '\n';
    if (!ip({QStringLiteral("-batch"), QStringLiteral("-")}, batch))
        return false;
    // Settings first: links made afterwards take their defaults (reverse-path filter off) from them.
    for (int node = 0; node < m_nodes.size(); ++node) {
        // The kernel applies the higher of the "all" and the interface value of rp_filter, so both
        // "all" and "default" have to be 0.
        QStringList settings{QStringLiteral("net.ipv4.icmp_ratelimit=0"),
                             QStringLiteral("net.ipv4.icmp_ratemask=0"),
                             QStringLiteral("net.ipv4.conf.all.rp_filter=0"),
                             QStringLiteral("net.ipv4.conf.default.rp_filter=0")};
        if (node > 0 && node <= m_routers)
            settings << QStringLiteral("net.ipv4.ip_forward=1");
        if (!run(ipProgram(),
                 QStringList{QStringLiteral("netns"), QStringLiteral("exec"), m_nodes.at(node),
                             QStringLiteral("sysctl"), QStringLiteral("-q"), QStringLiteral("-w")} +
                     settings,
                 {}, nullptr, 30000))
            return false;
    }
    // m_routers + 2 nodes need m_routers + 1 links. The left node calls its end "right" and the
    // right node calls its end "left", so a router has both, the client only "right" and the
    // target only "left".
    for (int link = 0; link <= m_routers; ++link) {
        if (!ip({QStringLiteral("-n"), m_nodes.at(link), QStringLiteral("link"), QStringLiteral("add"),
                 QStringLiteral("right"), QStringLiteral("type"), QStringLiteral("veth"),
                 QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("left"),
                 QStringLiteral("netns"), m_nodes.at(link + 1)}))
            return false;
    }
    for (int node = 0; node < m_nodes.size(); ++node) {
        QByteArray commands = "link set lo up\n";
        if (node > 0) {
            commands += "addr add " + linkAddresses(node - 1).second.toUtf8() + "/30 dev left\n";
            commands += "link set left up\n";
        }
        if (node < m_nodes.size() - 1) {
            commands += "addr add " + linkAddresses(node).first.toUtf8() + "/30 dev right\n";
            commands += "link set right up\n";
        }
        const bool isRouter = node > 0 && node <= m_routers;
        // The last router touches the target's link itself, as does the client when there are no
        // routers, so neither needs this route.
        if ((node == 0 || isRouter) && node < m_routers)
            commands += "route add 203.0.113.0/24 via " + linkAddresses(node).second.toUtf8() + '\n';
        // The client also reaches the routers' inner links, so that their answers pass any
        // reverse-path check.
        if (node == 0 && m_routers > 0)
            commands += "route add 192.0.2.0/24 via " + linkAddresses(0).second.toUtf8() + '\n';
        // The way back to the client. Node 1 is left out because it shares link 0 with the client.
        if ((isRouter || node == m_nodes.size() - 1) && node > 1)
            commands += "route add 198.51.100.0/24 via " + linkAddresses(node - 1).first.toUtf8() + '\n';
        if (!ip({QStringLiteral("-n"), m_nodes.at(node), QStringLiteral("-batch"), QStringLiteral("-")},
                commands))
            return false;
    }
    return true;
}

bool NetnsLab::addRoute(const QString& ns, const QStringList& route) {
    return ip(QStringList{QStringLiteral("-n"), ns, QStringLiteral("route"), QStringLiteral("add")} + route);
}

bool NetnsLab::setSysctl(const QString& ns, const QString& key, const QString& value) {
    return run(ipProgram(),
               {QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("sysctl"),
                QStringLiteral("-q"), QStringLiteral("-w"), key + QLatin1Char('=') + value},
               {}, nullptr, 30000);
}

// ip lays these files over /etc when it starts a program, so write them before the exec() that
// should see them.
bool NetnsLab::writeHosts(const QString& ns, const QList<QPair<QString, QString>>& addressesAndNames) {
    const QString folder = kNetnsEtc + QLatin1Char('/') + ns;
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    QByteArray hosts = "127.0.0.1\tlocalhost\n";
    for (const auto& [address, name] : addressesAndNames)
        hosts += address.toUtf8() + '\t' + name.toUtf8() + '\n';
    // Keep the machine's other databases; only host names are read from files alone.
    QByteArray nsswitch;
    QFile machine(QStringLiteral("/etc/nsswitch.conf"));
    if (machine.open(QIODevice::ReadOnly))
        nsswitch = machine.readAll();
    QByteArray filtered;
    // Given "passwd: files" and "hosts: files dns", only the passwd line is kept and "hosts:
    // files" is added below. A missing nsswitch.conf yields that one line alone.
    for (const QByteArray& line : nsswitch.split('\n')) {
        if (!line.trimmed().startsWith("hosts:") && !line.isEmpty())
            filtered += line + '\n';
    }
    filtered += "hosts: files\n";
    if (!writeFile(folder + QStringLiteral("/hosts"), hosts) ||
        !writeFile(folder + QStringLiteral("/nsswitch.conf"), filtered) ||
        !writeFile(folder + QStringLiteral("/resolv.conf"), "nameserver 127.0.0.1\n")) {
        m_error = QStringLiteral("cannot write the files of %1").arg(folder);
        return false;
    }
    return true;
}

// Writes the same three files as writeHosts(), so for one ns the later call wins. A timeoutSeconds
// of 2 gives "options timeout:2 attempts:1".
bool NetnsLab::writeNameServer(const QString& ns, const QString& nameServer, int timeoutSeconds) {
    const QString folder = kNetnsEtc + QLatin1Char('/') + ns;
    if (!QDir().mkpath(folder) || !writeFile(folder + QStringLiteral("/hosts"), "127.0.0.1\tlocalhost\n") ||
        !writeFile(folder + QStringLiteral("/nsswitch.conf"), "hosts: dns\n") ||
        !writeFile(folder + QStringLiteral("/resolv.conf"),
                   "nameserver " + nameServer.toUtf8() +
                       "\noptions timeout:" + QByteArray::number(timeoutSeconds) + " attempts:1\n")) {
        m_error = QStringLiteral("cannot write the files of %1").arg(folder);
        return false;
    }
    return true;
}

// ip replaces itself with program, so the exit code that run() tests, and the process it kills at
// the time limit, are the program's own.
bool NetnsLab::exec(const QString& ns, const QString& program, const QStringList& arguments,
                    QByteArray* output, int timeoutMs) {
    return run(ipProgram(),
               QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns, program} + arguments, {},
               output, timeoutMs);
}

void NetnsLab::remove(const QStringList& names) {
    const QString ip = ipProgram();
    QByteArray batch;
    for (const QString& name : names) {
        if (namespaceExists(name))
            batch += "netns del " + name.toUtf8() + '\n';
    }
    if (!batch.isEmpty() && !ip.isEmpty()) {
        QProcess process;
        // -force: go on with the other names when one fails.
        process.start(ip, {QStringLiteral("-force"), QStringLiteral("-batch"), QStringLiteral("-")});
        if (process.waitForStarted(10000)) {
            process.write(batch);
            process.closeWriteChannel();
            if (!process.waitForFinished(60000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }
    // Folders go even when ip is absent or fails, since a folder can exist without its namespace.
    for (const QString& name : names) {
        QDir folder(kNetnsEtc + QLatin1Char('/') + name);
        if (folder.exists())
            folder.removeRecursively();
    }
}

void NetnsLab::removeStale() {
    const QRegularExpression ours(QStringLiteral("^%1(\\d+)-").arg(kPrefix));
    QStringList stale;
    for (const QString& folder : {kNetnsRun, kNetnsEtc}) {
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch match = ours.match(name);
            if (!match.hasMatch())
                continue;
            // From vlab4711-a-r1 the id 4711 is asked about. Signal 0 is not delivered, it only
            // tests whether the process exists; EPERM means that another user's process is
            // running, so its lab stays. This process's own labs stay too.
            const pid_t owner = pid_t(match.captured(1).toLongLong());
            // A process that is gone (or was never ours to ask about) left these behind.
            if (owner != getpid() && ::kill(owner, 0) != 0 && errno == ESRCH && !stale.contains(name))
                stale << name;
        }
    }
    if (!stale.isEmpty())
        remove(stale);
}
