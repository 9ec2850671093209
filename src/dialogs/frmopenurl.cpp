/*
 * Asks for an address and passes it to a main window's address box, then closes. Ok completes the
 * text with WithFinalSlash, puts it into the box and has the window open it; Cancel only closes.
 */
#include "dialogs/frmopenurl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/navigator.h"
#include "dialogs/sharedwindow.h"

frmOpenURL::frmOpenURL(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("frmOpenURL"));
    setWindowTitle(QStringLiteral("Open URL"));
    setFixedSize(Twips(4680), Twips(1425));

    Text1 = new QLineEdit(QStringLiteral("http://"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Keeps Cancel from taking the default role over from Ok when it gets the focus.
    Command2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmOpenURL::Command1_Click);
    // Esc goes through reject(), which closes (and so discards) the dialog like "Cancel".
    connect(Command2, &QPushButton::clicked, this, &frmOpenURL::Command2_Click);
}

QString frmOpenURL::WithFinalSlash(const QString& text) {
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

void frmOpenURL::Command1_Click() {
    // The first main window, or the oldest one still open when it has been closed.
    if (Navigator* target = m_context.FirstMainWindow()) {
        // The text must be in the box before the next call, which is given no address of its own.
        target->Adresse->setEditText(WithFinalSlash(Text1->text()));
        target->OpenAddressBox(true);
    }
    // Reached with or without a main window; with none, the typed address is dropped.
    close();
}

void frmOpenURL::Command2_Click() {
    close();
}

void ShowOpenUrlDialog(AppContext& context, Navigator* from) {
    ShowSharedWindow<frmOpenURL>(context.frmOpenURL, [&] { return new frmOpenURL(context, from); });
}
