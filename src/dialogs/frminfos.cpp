#include "dialogs/frminfos.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "dialogs/sharedwindow.h"

frminfos::frminfos(AppContext& context, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("frminfos"));
    setWindowTitle(QStringLiteral("Page informations:"));
    setFixedSize(Twips(4680), Twips(2850));

    QFont bold = font();
    bold.setBold(true);
    auto* rows = new QFormLayout(this);
    auto row = [&](const char* label, const char* name) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setFont(bold);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        // The boxes look like part of the window: the button face, not the white of an entry field.
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        box->setPalette(colours);
        rows->addRow(caption, box);
        return box;
    };
    Text1 = row("Charset:", "Text1");
    Text2 = row("Domain:", "Text2");
    Text3 = row("Protocol:", "Text3");
    Text4 = row("Origin:", "Text4");
    Text5 = row("Security:", "Text5");
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(bold);
    rows->addRow(Command1);
    connect(Command1, &QPushButton::clicked, this, &frminfos::Command1_Click);
}

void frminfos::ShowCaptured(const CapturedPageInfo& info) {
    const std::pair<QLineEdit*, QString> rows[] = {{Text1, info.defaultCharset},
                                                   {Text2, info.domain},
                                                   {Text3, info.protocol},
                                                   {Text4, info.referrer},
                                                   {Text5, info.security}};
    for (const auto& [box, text] : rows) {
        box->setText(text);
        box->setCursorPosition(0); // a long text shows its beginning
    }
}

void frminfos::Command1_Click() {
    hide();
}

void frminfos::CapturePageInformation(Navigator& window, CapturedPageInfo& info) {
    const DocumentInfo document = window.Browser->ReadDocument();
    if (!document.valid)
        return;
    // The generated history and cookies pages are not the window's document (the page events keep
    // the one before them), so they leave the captured texts as they were.
    const QString location = document.url;
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString() ||
        location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString())
        return;
    info.defaultCharset = document.defaultCharset;
    info.domain = document.domain;
    info.protocol = document.protocol;
    info.referrer = document.referrer;
    info.security = document.security;
}

void frminfos::WatchMainWindows() {
    for (Navigator* window : m_context.windows())
        connect(window, &Navigator::closing, this, &frminfos::mainWindowClosing, Qt::UniqueConnection);
}

void frminfos::mainWindowClosing(Navigator* window) {
    // The closing window is still listed until it is deleted.
    const QList<Navigator*> open = m_context.windows();
    if (open.isEmpty() || (open.size() == 1 && open.first() == window)) {
        close();
        return;
    }
    // Windows made since the last look are followed from now on.
    WatchMainWindows();
}

void ShowPageInformation(AppContext& context, Navigator* from) {
    if (from) {
        // Reading waits on the page; the window may go meanwhile.
        QPointer<Navigator> guard(from);
        frminfos::CapturePageInformation(*from, context.pageInfo);
        if (!guard)
            return;
    }
    auto* dialog = ShowSharedWindow<frminfos>(context.frminfos, [&] { return new frminfos(context); });
    dialog->ShowCaptured(context.pageInfo);
    dialog->WatchMainWindows();
}
