#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A small routed network built from network namespaces, for the ping and trace-route tests and
// benchmarks: client — router 1 — ... — router N — target, one veth pair per link, documentation
// addresses only.
//
//   client side link:   198.51.100.1 (client)  — 198.51.100.2 (router 1)
//   link i to i+1:      192.0.2.(4i+1)         — 192.0.2.(4i+2)
//   target side link:   203.0.113.2 (router N) — 203.0.113.1 (target)
//
// With no router the client (203.0.113.2) sits right beside the target. Routers forward and send
// their ICMP errors without rate limit. Namespace names carry the process id, and building a lab
// first removes what a crashed earlier run of any process left; the destructor removes everything
// the lab made, including /etc/netns/NAME. Needs root and the ip program.
class NetnsLab {
public:
    explicit NetnsLab(int routers, const QString& tag = QStringLiteral("a"));
    ~NetnsLab();
    NetnsLab(const NetnsLab&) = delete;
    NetnsLab& operator=(const NetnsLab&) = delete;

    // Makes the namespaces, links, addresses and routes. On failure error() tells why; whatever
    // was made is still removed by the destructor.
    bool build();
    QString error() const { return m_error; }

    int routers() const { return m_routers; }
    QString client() const { return m_nodes.first(); }
    QString router(int number) const { return m_nodes.at(number); }
    QString target() const { return m_nodes.last(); }
    QStringList namespaces() const { return m_nodes; }

    QString clientAddress() const;
    // Router number's address on the client's side: the source of its ICMP errors to the client.
    QString routerAddress(int number) const;
    static QString targetAddress() { return QStringLiteral("203.0.113.1"); }

    // ip -n ns route add <route...>
    bool addRoute(const QString& ns, const QStringList& route);
    bool setSysctl(const QString& ns, const QString& key, const QString& value);
    // Gives ns its own /etc/hosts (these lines after localhost), an nsswitch.conf that reads host
    // names from files only and a resolv.conf pointing at its own loopback, so that no lookup ever
    // leaves the lab. "ip netns exec" lays them over /etc.
    bool writeHosts(const QString& ns, const QList<QPair<QString, QString>>& addressesAndNames);
    // Gives ns a name service that asks the name server at nameServer only (DNS, no hosts file but
    // localhost), each question waiting timeoutSeconds once.
    bool writeNameServer(const QString& ns, const QString& nameServer, int timeoutSeconds);

    // Runs program with arguments inside ns ("ip netns exec"). Bounded by timeoutMs.
    bool exec(const QString& ns, const QString& program, const QStringList& arguments, QByteArray* output,
              int timeoutMs = 120000);

    // Empty when this process may build labs; else why not (not root of the machine itself, where
    // /run/netns lives, or no ip program).
    static QString whyNotBuildable();
    // The ip program, or an empty text when it is not installed.
    static QString ipProgram();
    // Removes the namespaces (and their /etc/netns folders) of lab processes that are gone.
    static void removeStale();
    // True while a namespace of that name exists.
    static bool namespaceExists(const QString& name);

private:
    QPair<QString, QString> linkAddresses(int link) const;
    bool ip(const QStringList& arguments, const QByteArray& batch = QByteArray());
    bool run(const QString& program, const QStringList& arguments, const QByteArray& input,
             QByteArray* output, int timeoutMs);
    static void remove(const QStringList& names);

    int m_routers;
    QStringList m_nodes;
    QString m_error;
};
