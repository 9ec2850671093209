#include <QCoreApplication>

#include "siteserver.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SiteServer server;
    return server.listen() ? app.exec() : 1;
}
