#include "dialogs/aboutbox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/messages.h"
#include "settings/defaultbrowser.h"

AboutBox::AboutBox(Messages& messages, QWidget* parent) : QDialog(parent), m_messages(messages) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Varlo Navigator"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Varlo Navigator</b>"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VARLO_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(new QLabel(tr("A web browser for anonymous surfing."), this));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* info = buttons->addButton(tr("&System Info..."), QDialogButtonBox::ActionRole);
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    // Enter closes the box; it must not run the system-information tool again.
    ok->setDefault(true);
    info->setAutoDefault(false);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(info, &QPushButton::clicked, this, &AboutBox::onSystemInfoClicked);
    layout->addWidget(buttons);

    // Offered only once the desktop has said that another browser is its default.
    m_makeDefault = new QPushButton(tr("Make Varlo the default browser"), this);
    m_makeDefault->setObjectName(QStringLiteral("cmdDefaultBrowser"));
    m_makeDefault->setAutoDefault(false);
    m_makeDefault->hide();
    layout->insertWidget(layout->count() - 1, m_makeDefault);
    auto* defaultBrowser = new DefaultBrowser(this);
    connect(defaultBrowser, &DefaultBrowser::checked, this, [this](DefaultBrowser::State state) {
        m_makeDefault->setVisible(state == DefaultBrowser::State::NotDefault);
    });
    connect(m_makeDefault, &QPushButton::clicked, defaultBrowser, [this, defaultBrowser] {
        m_makeDefault->setEnabled(false);
        defaultBrowser->makeDefault();
    });
    connect(defaultBrowser, &DefaultBrowser::made, this, [this, defaultBrowser](const QString& problem) {
        m_makeDefault->setEnabled(true);
        if (!problem.isEmpty())
            m_messages.showMessage(this, tr("Varlo could not be made the default browser: %1").arg(problem),
                                   windowTitle(), Messages::Icon::Critical);
        defaultBrowser->check(); // the button goes when the desktop agrees
    });
    defaultBrowser->check();
}

QStringList AboutBox::systemInfoTools() {
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("xfce4-taskmanager"), QStringLiteral("lxtask")};
}

bool AboutBox::startSystemInfo(const QStringList& candidates) {
    for (const QString& name : candidates) {
        const QString program = QStandardPaths::findExecutable(name);
        // A tool that is found but fails to start does not end the search; the next candidate is
        // tried. An empty list gives false.
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

void AboutBox::onSystemInfoClicked() {
    if (!startSystemInfo(systemInfoTools()))
        m_messages.showMessage(this, tr("Les informations système ne sont pas disponibles actuellement"),
                               windowTitle(), Messages::Icon::Information);
}
