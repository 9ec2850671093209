/*
 * Builds a fixed-size window with a thank-you text, a web view and a closing line. The constructor
 * places the children, connects the view's new-window signal and then starts the page load.
 * ShowSupportWindow hands ShowSharedWindow the context's slot for this window and a factory to
 * make one.
 */
#include "remote/pub.h"

#include <QLabel>

#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "dialogs/sharedwindow.h"

pub::pub(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("pub"));
    setWindowTitle(QStringLiteral("Support Varlo Navigator"));
    setFixedSize(Twips(7920), Twips(2730));

    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label1 = new QLabel(
        QStringLiteral("Thank you for using Varlo Navigator. Please click on the banner below. This "
                       "will help us maintain a high quality service and is a manner to thank us. "),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label1->setGeometry(Twips(120), Twips(120), Twips(7695), Twips(615));

    pubbrw = new PageView(nullptr, this); // the default profile
    pubbrw->setObjectName(QStringLiteral("pubbrw"));
    // Positions are fixed by hand: this view ends at 840 + 1455 = 2295 and Label2 starts at 2400,
    // so a taller view means moving Label2 and raising the window's 2730.
    pubbrw->setGeometry(Twips(120), Twips(840), Twips(7695), Twips(1455));
    // A banner that opens a new window gets a main window, as the rendering control itself would.
    connect(
        pubbrw, &PageView::NewWindow2, this,
        [this](NewWindowRequest* request) {
            // The direct connection runs this inside the emit, so target is set before the emitter
            // continues.
            auto* window = new Navigator(m_context);
            window->show();
            request->target = window->Browser;
        },
        Qt::DirectConnection);

    Label2 = new QLabel(QStringLiteral("Thank you for your help."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(bold);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label2->setGeometry(Twips(120), Twips(2400), Twips(2655), Twips(255));

    // Comes after the connect, so a window the page asks for finds its handler.
    pubbrw->Navigate(m_context.site.url(QStringLiteral("/browser/pub_route.html")));
}

void ShowSupportWindow(AppContext& context) {
    ShowSharedWindow<pub>(context.pub, [&] { return new pub(context); });
}
