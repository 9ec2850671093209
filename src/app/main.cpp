#include <QApplication>

#include "app/appcontext.h"
#include "browser/navigator.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppContext context;
    Navigator window(context);
    window.show();
    return app.exec();
}
