#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

class QSslServer;

// An https site on 127.0.0.1 whose certificate, made at run time, no authority signed: what a browser
// must not trust. It answers every request with page.
class TlsSite : public QObject {
    Q_OBJECT
public:
    explicit TlsSite(QObject* parent = nullptr);
    ~TlsSite() override;

    // Makes the certificate (with the openssl program) and listens; false with whyNot set when it cannot.
    bool start();
    QString root() const; // https://127.0.0.1:<port>

    QByteArray page = "<!doctype html><title>secure</title><p>secure";
    int requests = 0; // whole requests answered
    QString whyNot;

private:
    QTemporaryDir m_folder;
    QSslServer* m_server = nullptr;
};
