#pragma once

#include <QWidget>
#include <functional>

#include "settings/preferences.h"

class FileChooser;
class Messages;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// Tools > "Preferences...": the user's preferences, shown as they are stored and stored again, with
// what changed applied at once (applied, given the values before too), by OK or Apply. A value that cannot be
// stored is refused with why, and the window stays open with what was typed.
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    PreferencesWindow(Messages& messages, FileChooser& files,
                      std::function<void(const Preferences& now, const Preferences& before)> applied,
                      QWidget* parent = nullptr);

    // What the window's controls hold now.
    Preferences chosen() const;

private:
    void showValues(const Preferences& preferences);
    bool store();
    void enableDependents();

    Messages& m_messages;
    FileChooser& m_files;
    std::function<void(const Preferences& now, const Preferences& before)> m_applied;
    Preferences m_stored;
    QRadioButton* m_defaultStart = nullptr;
    QRadioButton* m_ownStart = nullptr;
    QRadioButton* m_sessionStart = nullptr;
    QLineEdit* m_ownStartPage = nullptr;
    QComboBox* m_engine = nullptr;
    QLineEdit* m_ownEngine = nullptr;
    QCheckBox* m_enterOpens = nullptr;
    QComboBox* m_newWindowMode = nullptr;
    QComboBox* m_popupsOpen = nullptr;
    QLineEdit* m_downloadFolder = nullptr;
    QCheckBox* m_askWhereToSave = nullptr;
    QLineEdit* m_ownProxy = nullptr;
    QCheckBox* m_anonymousOutOfHistory = nullptr;
    QCheckBox* m_clearHistoryAtEnd = nullptr;
};
