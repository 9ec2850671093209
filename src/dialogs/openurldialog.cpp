#include "dialogs/openurldialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/appcontext.h"
#include "core/mainwindows.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "dialogs/sharedwindow.h"

OpenUrlDialog::OpenUrlDialog(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("OpenUrlDialog"));
    setWindowTitle(tr("Open URL"));
    setFixedSize(twips(4680), twips(1425));

    addressField = new QLineEdit(QStringLiteral("http://"), this);
    addressField->setAccessibleName(tr("Address"));
    addressField->setObjectName(QStringLiteral("addressField"));
    okButton = new QPushButton(tr("Ok"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addressField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &OpenUrlDialog::onOkClicked);
    // Esc goes through reject(), which closes (and so discards) the dialog like "Cancel".
    connect(cancelButton, &QPushButton::clicked, this, &OpenUrlDialog::onCancelClicked);
}

QString OpenUrlDialog::withFinalSlash(const QString& text) {
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

void OpenUrlDialog::onOkClicked() {
    // The text is read and passed on before close(), which ends the dialog's life.
    m_context.mainWindows().openTypedInFirstWindow(withFinalSlash(addressField->text()), true);
    close();
}

void OpenUrlDialog::onCancelClicked() {
    close();
}

// While a dialog is open it is brought forward with its typed text, and the new parent is ignored.
void showOpenUrlDialog(AppContext& context, QWidget* from) {
    showSharedWindow<OpenUrlDialog>(context.openUrlDialog, [&] { return new OpenUrlDialog(context, from); });
}
