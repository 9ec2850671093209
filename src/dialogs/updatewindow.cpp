#include "dialogs/updatewindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "core/appcontext.h"
#include "core/mainwindows.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "dialogs/sharedwindow.h"
#include "remote/httpfetcher.h"

UpdateWindow::UpdateWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_context(context) {
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(tr("A new version is available"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    setFixedSize(twips(4650), twips(4905));

    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPointSizeF(9.75);
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPointSizeF(8.25);

    functionsLabel = new QLabel(tr("List of new functions in the new version:"), this);
    functionsLabel->setObjectName(QStringLiteral("functionsLabel"));
    functionsLabel->setFont(headingFont);
    functionsLabel->setGeometry(twips(120), twips(120), twips(4455), twips(255));
    functionsList = new QPlainTextEdit(this);
    functionsList->setObjectName(QStringLiteral("functionsList"));
    functionsList->setAccessibleName(functionsLabel->text());
    functionsList->setFont(smallFont);
    functionsList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    functionsList->setGeometry(twips(120), twips(480), twips(4455), twips(3855));
    downloadButton = new QPushButton(tr("Télécharger"), this);
    downloadButton->setObjectName(QStringLiteral("downloadButton"));
    downloadButton->setFont(smallFont);
    downloadButton->setGeometry(twips(120), twips(4440), twips(2175), twips(375));
    declineButton = new QPushButton(tr("Non merci"), this);
    declineButton->setObjectName(QStringLiteral("declineButton"));
    declineButton->setFont(smallFont);
    declineButton->setGeometry(twips(2400), twips(4440), twips(2175), twips(375));
    connect(downloadButton, &QPushButton::clicked, this, &UpdateWindow::onDownloadClicked);
    connect(declineButton, &QPushButton::clicked, this, &UpdateWindow::onDeclineClicked);

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // A failed fetch leaves the list empty; the download works meanwhile and after.
    m_fetcher = std::make_unique<HttpFetcher>(HttpFetcher::Access::Direct);
    m_fetcher->get(QUrl(m_context.site.url(QStringLiteral("/browser/eng/fonctions.txt"))),
                   [this](const HttpFetcher::Result& answer) { functionsList->setPlainText(answer.text); });
}

// Defined here because the header only forward-declares HttpFetcher, and unique_ptr needs the
// whole type to delete it.
UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::onDownloadClicked() {
    // Straight from the site, never through the proxy; the download manager asks where to save it.
    m_context.mainWindows().openDirectlyInFirstWindow(
        m_context.site.url(QStringLiteral("/browser/Varlo_eng.zip")));
    hide();
    close();
}

void UpdateWindow::onDeclineClicked() {
    close();
}

// The caller's widget is ignored: the window is made without a parent, so no other widget owns it.
void showUpdateWindow(AppContext& context, QWidget*) {
    showSharedWindow<UpdateWindow>(context.updateWindow, [&] { return new UpdateWindow(context); });
}
