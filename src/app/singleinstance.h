#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user and settings folder: a program started while another runs hands it
// the addresses of its command line over a local socket in the user's runtime folder and ends; the
// running one opens them. The socket is the user's alone (0700), and a peer that is not the user
// is refused. It reads a few connections at once: a further one makes the one waiting longest go.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's path, named by the settings folder (the user's runtime folder is the user's own).
    static QString socketPath();

    // Hands addresses (none: "open a new window") to a program listening at path. True when it took
    // them; false when nobody listens there or it did not answer in time. It waits for the answer (at
    // most timeoutMs), so it is called only before the program has made any window.
    static bool handOff(const QString& path, const QStringList& addresses, int timeoutMs = 2000);

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Listens at path, replacing a socket that a program which ended without closing it left there.
    bool listen(const QString& path);

signals:
    // Another start of the program asked for these (empty: a new window).
    void addressesHandedOver(const QStringList& addresses);

private:
    void takeConnection();

    QLocalServer* m_server = nullptr;
    QList<QPointer<QLocalSocket>> m_open; // connections being read, oldest first
};
