/*
 * Turns the stored choice or a click's check state into matching permission, check state and panel
 * text, and adds or removes the caption's suffix.
 */
#include "popups/popupswitch.h"

#include "anonymity/proxyaddressing.h"

namespace PopupSwitch {

State atSetUp(bool allowedStored) {
    if (allowedStored)
        return {true, 0, QStringLiteral("Authorize Popups")};
    return {false, 1, QStringLiteral("Blocking Popups")};
}

// Only 1 means blocking; any other check state authorises pop-ups.
State afterSwitch(int checkStateAfterClick) {
    if (checkStateAfterClick == 1)
        return {false, 1, QStringLiteral("Block Popups")};
    return {true, 0, QStringLiteral("Authorize Popups")};
}

QString caption(const QString& title, bool popupsAllowed) {
    return popupsAllowed ? title : title + suffix;
}

QString withoutSuffix(const QString& caption) {
    return replaceAll(caption, suffix, QString());
}

} // namespace PopupSwitch
