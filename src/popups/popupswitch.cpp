#include "popups/popupswitch.h"

#include "anonymity/proxyaddressing.h"
#include <QCoreApplication>

namespace PopupSwitch {

State atSetUp(bool allowedStored) {
    if (allowedStored)
        return {true, 0, QCoreApplication::translate("PopupSwitch", "Authorize Popups")};
    return {false, 1, QCoreApplication::translate("PopupSwitch", "Blocking Popups")};
}

State afterSwitch(int checkStateAfterClick) {
    if (checkStateAfterClick == 1)
        return {false, 1, QCoreApplication::translate("PopupSwitch", "Block Popups")};
    return {true, 0, QCoreApplication::translate("PopupSwitch", "Authorize Popups")};
}

QString suffix() {
    return QCoreApplication::translate("PopupSwitch", "  (Without Popups)");
}

QString caption(const QString& title, bool popupsAllowed) {
    return popupsAllowed ? title : title + suffix();
}

QString withoutSuffix(const QString& caption) {
    return replaceAll(caption, suffix(), QString());
}

} // namespace PopupSwitch
