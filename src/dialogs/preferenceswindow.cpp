#include "dialogs/preferenceswindow.h"

#include "core/filechooser.h"
#include "core/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {
QLineEdit* namedLine(const QString& name, QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setAccessibleName(name);
    line->setClearButtonEnabled(true);
    return line;
}
} // namespace

PreferencesWindow::PreferencesWindow(Messages& messages, FileChooser& files,
                                     std::function<void(const Preferences&, const Preferences&)> applied,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_messages(messages), m_files(files), m_applied(std::move(applied)) {
    setObjectName(QStringLiteral("PreferencesWindow"));
    setWindowTitle(tr("Preferences"));

    auto* start = new QGroupBox(tr("When a window opens, show"), this);
    m_defaultStart = new QRadioButton(tr("The &default start page"), start);
    m_ownStart = new QRadioButton(tr("&This page:"), start);
    m_ownStartPage = namedLine(tr("Start page address"), start);
    m_ownStartPage->setPlaceholderText(QStringLiteral("https://\u2026"));
    m_sessionStart =
        new QRadioButton(tr("The windows and tabs of the &last session (at start, without asking)"), start);
    auto* startChoices = new QButtonGroup(this);
    for (QRadioButton* choice : {m_defaultStart, m_ownStart, m_sessionStart})
        startChoices->addButton(choice);
    auto* ownRow = new QHBoxLayout;
    ownRow->addWidget(m_ownStart);
    ownRow->addWidget(m_ownStartPage, 1);
    auto* startLayout = new QVBoxLayout(start);
    startLayout->addWidget(m_defaultStart);
    startLayout->addLayout(ownRow);
    startLayout->addWidget(m_sessionStart);

    auto* browsing = new QGroupBox(tr("Browsing"), this);
    m_engine = new QComboBox(browsing);
    m_engine->setAccessibleName(tr("Search engine"));
    for (const Preferences::SearchEngine& engine : Preferences::searchEngines())
        m_engine->addItem(engine.name, engine.address);
    m_engine->addItem(tr("Your own")); // the last entry: the address typed below it
    m_ownEngine = namedLine(tr("Search engine address, with %s where the words go"), browsing);
    m_ownEngine->setPlaceholderText(QStringLiteral("https://\u2026?q=%s"));
    m_enterOpens = new QCheckBox(tr("&Enter in the address box opens the address"), browsing);
    m_newWindowMode = new QComboBox(browsing);
    m_newWindowMode->setAccessibleName(tr("New windows open in"));
    m_newWindowMode->addItem(tr("The mode used last"), int(Preferences::NewWindowMode::AsLastTime));
    m_newWindowMode->addItem(tr("Normal Surf"), int(Preferences::NewWindowMode::Normal));
    m_newWindowMode->addItem(tr("Anonymous Surf"), int(Preferences::NewWindowMode::Anonymous));
    m_popupsOpen = new QComboBox(browsing);
    m_popupsOpen->setAccessibleName(tr("Pop-ups let through open"));
    m_popupsOpen->addItem(tr("In windows of their own"), int(Preferences::PopupsOpen::AsWindows));
    m_popupsOpen->addItem(tr("In tabs"), int(Preferences::PopupsOpen::AsTabs));
    m_ownProxy = namedLine(tr("Your own proxy prefix"), browsing);
    m_ownProxy->setPlaceholderText(tr("none: the proxy of Varlo's site"));
    auto* browsingLayout = new QFormLayout(browsing);
    browsingLayout->addRow(tr("&Search engine:"), m_engine);
    browsingLayout->addRow(QString(), m_ownEngine);
    browsingLayout->addRow(QString(), m_enterOpens);
    browsingLayout->addRow(tr("&New windows open in:"), m_newWindowMode);
    browsingLayout->addRow(tr("Pop-ups let through &open:"), m_popupsOpen);
    browsingLayout->addRow(tr("Your own &proxy prefix:"), m_ownProxy);

    auto* downloads = new QGroupBox(tr("Downloads"), this);
    m_downloadFolder = namedLine(tr("Download folder"), downloads);
    m_downloadFolder->setPlaceholderText(tr("the desktop's download folder"));
    auto* chooseFolder = new QPushButton(tr("C&hoose\u2026"), downloads);
    chooseFolder->setAccessibleName(tr("Choose the download folder"));
    m_askWhereToSave = new QCheckBox(tr("&Ask where to save each download"), downloads);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("Save in:"), downloads));
    folderRow->addWidget(m_downloadFolder, 1);
    folderRow->addWidget(chooseFolder);
    auto* downloadsLayout = new QVBoxLayout(downloads);
    downloadsLayout->addLayout(folderRow);
    downloadsLayout->addWidget(m_askWhereToSave);

    auto* history = new QGroupBox(tr("History"), this);
    m_anonymousOutOfHistory = new QCheckBox(tr("&Keep anonymous visits out of the history"), history);
    m_clearHistoryAtEnd = new QCheckBox(tr("&Clear the history when Varlo ends"), history);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(m_anonymousOutOfHistory);
    historyLayout->addWidget(m_clearHistoryAtEnd);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(start);
    layout->addWidget(browsing);
    layout->addWidget(downloads);
    layout->addWidget(history);
    layout->addStretch(1);
    layout->addWidget(buttons);

    connect(startChoices, &QButtonGroup::buttonToggled, this, &PreferencesWindow::enableDependents);
    connect(m_engine, &QComboBox::currentIndexChanged, this, &PreferencesWindow::enableDependents);
    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        FileChooser::Options options;
        options.title = tr("Download folder");
        options.directory = chosen().downloadFolderInUse();
        const QString folder = m_files.folderName(this, options);
        if (!folder.isEmpty())
            m_downloadFolder->setText(folder);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (store())
            close();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PreferencesWindow::store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    showValues(Preferences::read());
}

void PreferencesWindow::showValues(const Preferences& preferences) {
    m_stored = preferences;
    switch (preferences.startPage) {
    case Preferences::StartPage::Default:
        m_defaultStart->setChecked(true);
        break;
    case Preferences::StartPage::Own:
        m_ownStart->setChecked(true);
        break;
    case Preferences::StartPage::LastSession:
        m_sessionStart->setChecked(true);
        break;
    }
    m_ownStartPage->setText(preferences.ownStartPage);
    const int preset = m_engine->findData(preferences.searchEngine);
    m_engine->setCurrentIndex(preset >= 0 ? preset : m_engine->count() - 1);
    m_ownEngine->setText(preset >= 0 ? QString() : preferences.searchEngine);
    m_enterOpens->setChecked(preferences.enterOpens);
    m_newWindowMode->setCurrentIndex(m_newWindowMode->findData(int(preferences.newWindowMode)));
    m_popupsOpen->setCurrentIndex(m_popupsOpen->findData(int(preferences.popupsOpen)));
    m_downloadFolder->setText(preferences.downloadFolder);
    m_askWhereToSave->setChecked(preferences.askWhereToSave);
    m_ownProxy->setText(preferences.ownProxyPrefix);
    m_anonymousOutOfHistory->setChecked(!preferences.keepAnonymousVisits);
    m_clearHistoryAtEnd->setChecked(preferences.clearHistoryAtEnd);
    enableDependents();
}

Preferences PreferencesWindow::chosen() const {
    Preferences chosen;
    chosen.startPage = m_sessionStart->isChecked() ? Preferences::StartPage::LastSession
                       : m_ownStart->isChecked()   ? Preferences::StartPage::Own
                                                   : Preferences::StartPage::Default;
    chosen.ownStartPage = m_ownStartPage->text().trimmed();
    const bool ownEngine = m_engine->currentIndex() == m_engine->count() - 1;
    chosen.searchEngine = ownEngine ? m_ownEngine->text().trimmed() : m_engine->currentData().toString();
    chosen.enterOpens = m_enterOpens->isChecked();
    chosen.newWindowMode = Preferences::NewWindowMode(m_newWindowMode->currentData().toInt());
    chosen.popupsOpen = Preferences::PopupsOpen(m_popupsOpen->currentData().toInt());
    chosen.downloadFolder = m_downloadFolder->text().trimmed();
    chosen.askWhereToSave = m_askWhereToSave->isChecked();
    chosen.ownProxyPrefix = m_ownProxy->text().trimmed();
    chosen.keepAnonymousVisits = !m_anonymousOutOfHistory->isChecked();
    chosen.clearHistoryAtEnd = m_clearHistoryAtEnd->isChecked();
    return chosen;
}

bool PreferencesWindow::store() {
    const Preferences wanted = chosen();
    QString why;
    if (!wanted.write(m_stored, &why)) {
        m_messages.showMessage(this, why, tr("Preferences"), Messages::Icon::Critical);
        return false;
    }
    if (wanted != m_stored) {
        const Preferences before = std::exchange(m_stored, wanted);
        m_applied(wanted, before);
    }
    return true;
}

void PreferencesWindow::enableDependents() {
    m_ownStartPage->setEnabled(m_ownStart->isChecked());
    m_ownEngine->setEnabled(m_engine->currentIndex() == m_engine->count() - 1);
}
