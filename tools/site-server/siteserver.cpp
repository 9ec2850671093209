#include "siteserver.h"

// Filled in by the site-server work; this placeholder keeps the tree building.
struct SiteServer::Private {};

SiteServer::SiteServer(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}
SiteServer::~SiteServer() = default;
bool SiteServer::listen(const QHostAddress&, quint16) { return false; }
quint16 SiteServer::port() const { return 0; }
QString SiteServer::root() const { return QString(); }
void SiteServer::setAnswer(const QString&, const Answer&) {}
void SiteServer::setText(const QString&, const QByteArray&) {}
void SiteServer::clearAnswers() {}
QList<SiteServer::Request> SiteServer::requests() const { return {}; }
QList<SiteServer::Request> SiteServer::requestsFor(const QString&) const { return {}; }
void SiteServer::clearRequests() {}
