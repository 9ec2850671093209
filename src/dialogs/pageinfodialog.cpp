#include "dialogs/pageinfodialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/appcontext.h"
#include "core/mainwindows.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "dialogs/sharedwindow.h"

PageInfoDialog::PageInfoDialog(AppContext& context, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("PageInfoDialog"));
    setWindowTitle(tr("Page informations:"));
    // It closes together with the last main window.
    connect(&context.mainWindows(), &MainWindows::lastWindowClosing, this, &QWidget::close);
    setFixedSize(twips(4680), twips(2850));

    QFont bold = font();
    bold.setBold(true);
    auto* rows = new QFormLayout(this);
    auto row = [&](const char* label, const char* name) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setFont(bold);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        caption->setBuddy(box); // its name for screen readers
        // The boxes look like part of the window: the button face, not the white of an entry field.
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        box->setPalette(colours);
        rows->addRow(caption, box);
        return box;
    };
    charsetField = row("Charset:", "charsetField");
    domainField = row("Domain:", "domainField");
    protocolField = row("Protocol:", "protocolField");
    originField = row("Origin:", "originField");
    securityField = row("Security:", "securityField");
    okButton = new QPushButton(tr("&Ok"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setFont(bold);
    rows->addRow(okButton);
    connect(okButton, &QPushButton::clicked, this, &PageInfoDialog::onOkClicked);
}

void PageInfoDialog::showCaptured(const CapturedPageInfo& info) {
    const std::pair<QLineEdit*, QString> rows[] = {{charsetField, info.defaultCharset},
                                                   {domainField, info.domain},
                                                   {protocolField, info.protocol},
                                                   {originField, info.referrer},
                                                   {securityField, info.security}};
    for (const auto& [box, text] : rows) {
        box->setText(text);
        // Wide enough for the whole text (up to most of a screen), and the whole of it on hover.
        box->setMinimumWidth(qMin(twips(12000), box->fontMetrics().horizontalAdvance(text) + 16));
        box->setToolTip(text);
        box->setCursorPosition(0); // a long text shows its beginning
    }
    // The window grows with its longest text (its usual size at least) and keeps that size.
    setFixedSize(qMax(twips(4680), layout()->minimumSize().width()), twips(2850));
}

void PageInfoDialog::onOkClicked() {
    hide();
}

void showPageInformation(AppContext& context, QWidget*) {
    auto* dialog =
        showSharedWindow<PageInfoDialog>(context.pageInfoDialog, [&] { return new PageInfoDialog(context); });
    dialog->showCaptured(context.pageInfo);
}
