#include "popups/popupswitch.h"

#include "anonymity/proxyaddressing.h"

namespace PopupSwitch {

State AtSetUp(bool allowedStored) {
    if (allowedStored)
        return {true, 0, QStringLiteral("Authorize Popups")};
    return {false, 1, QStringLiteral("Blocking Popups")};
}

State AfterSwitch(int checkStateAfterClick) {
    if (checkStateAfterClick == 1)
        return {false, 1, QStringLiteral("Block Popups")};
    return {true, 0, QStringLiteral("Authorize Popups")};
}

QString Caption(const QString& title, bool popupsAllowed) {
    return popupsAllowed ? title : title + Suffix;
}

QString WithoutSuffix(const QString& caption) {
    return ReplaceAll(caption, Suffix, QString());
}

} // namespace PopupSwitch
