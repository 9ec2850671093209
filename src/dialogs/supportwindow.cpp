#include "dialogs/supportwindow.h"

#include <QLabel>

#include "browser/pageview.h"
#include "core/appcontext.h"
#include "core/mainwindows.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "dialogs/sharedwindow.h"

SupportWindow::SupportWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("SupportWindow"));
    setWindowTitle(tr("Support Varlo Navigator"));
    setFixedSize(twips(7920), twips(2730));

    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    introLabel = new QLabel(tr("Thank you for using Varlo Navigator. Please click on the banner below. This "
                               "will help us maintain a high quality service and is a manner to thank us. "),
                            this);
    introLabel->setObjectName(QStringLiteral("introLabel"));
    introLabel->setFont(bold);
    introLabel->setWordWrap(true);
    introLabel->setGeometry(twips(120), twips(120), twips(7695), twips(615));

    bannerView = new PageView(nullptr, this); // the default profile
    bannerView->setObjectName(QStringLiteral("bannerView"));
    bannerView->setGeometry(twips(120), twips(840), twips(7695), twips(1455));
    // A banner that opens a new window gets a main window, as the rendering control itself would.
    connect(
        bannerView, &PageView::newWindowRequested, this,
        [this](NewWindowRequest* request) { request->target = m_context.mainWindows().newWindowForPage(); },
        Qt::DirectConnection);

    thanksLabel = new QLabel(tr("Thank you for your help."), this);
    thanksLabel->setObjectName(QStringLiteral("thanksLabel"));
    thanksLabel->setFont(bold);
    thanksLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    thanksLabel->setGeometry(twips(120), twips(2400), twips(2655), twips(255));

    bannerView->navigate(m_context.site.url(QStringLiteral("/browser/pub_route.html")));
}

// Made without a parent, so it stands as a window of its own; after a close, the next call builds
// a new one and loads the banner again.
void showSupportWindow(AppContext& context) {
    showSharedWindow<SupportWindow>(context.supportWindow, [&] { return new SupportWindow(context); });
}
