#pragma once

#include <QString>

// The pop-up switch of a main window, as plain values: whether pop-ups are authorised (`popupsAllowed`), the
// check state of "&Block Popups" (1: blocking) and the text of status panel 2.
namespace PopupSwitch {

struct State {
    bool popupsAllowed;
    int checkState;
    QString panel;
};

// A window being set up from the stored choice.
State atSetUp(bool allowedStored);
// The user clicked "&Block Popups"; the menu has flipped the check state to checkStateAfterClick.
State afterSwitch(int checkStateAfterClick);
// A page asks for a new window: refused while the entry is checked.
inline bool refuses(int checkState) {
    return checkState == 1;
}

// The caption for a page title, and the caption once blocking has been switched off.
QString caption(const QString& title, bool popupsAllowed);
QString withoutSuffix(const QString& caption);

// What the caption ends in while pop-ups are blocked, in the user's language.
QString suffix();

} // namespace PopupSwitch
