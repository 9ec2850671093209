#include "browser/menuicons.h"

#include <QApplication>
#include <QStyle>

namespace {
struct Picture {
    const char* key;
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// Desktop theme icons where the desktop has them, the style's own otherwise.
const Picture imlIcons[] = {
    {"new", "window-new", QStyle::SP_FileIcon},
    {"liste_quintra", "view-list-text", QStyle::SP_FileDialogListView},
    {"contact", "mail-send", QStyle::SP_MessageBoxQuestion},
    {"qui", "help-about", QStyle::SP_MessageBoxInformation},
    {"ok", "dialog-ok", QStyle::SP_DialogApplyButton},
    {"no", "edit-delete", QStyle::SP_DialogDiscardButton},
    {"lanTools", "network-wired", QStyle::SP_DriveNetIcon},
    {"infos_page", "document-properties", QStyle::SP_FileDialogInfoView},
    {"find", "edit-find", QStyle::SP_FileDialogContentsView},
    {"open", "document-open", QStyle::SP_DialogOpenButton},
    {"openfile", "document-open", QStyle::SP_FileIcon},
    {"openurl", "document-open-remote", QStyle::SP_DriveNetIcon},
    {"save", "document-save-as", QStyle::SP_DialogSaveButton},
    {"printsetup", "document-page-setup", QStyle::SP_FileDialogDetailedView},
    {"printpreview", "document-print-preview", QStyle::SP_FileDialogContentsView},
    {"print", "document-print", QStyle::SP_ComputerIcon},
    {"properties", "document-properties", QStyle::SP_FileDialogInfoView},
    {"quit", "application-exit", QStyle::SP_DialogCloseButton},
    {"lt", "go-next", QStyle::SP_ArrowRight},
};

const Picture ImageList1[] = {
    {"stop", "process-stop", QStyle::SP_BrowserStop},
    {"back", "go-previous", QStyle::SP_ArrowBack},
    {"forward", "go-next", QStyle::SP_ArrowForward},
    {"reload", "view-refresh", QStyle::SP_BrowserReload},
    {"search", "edit-find", QStyle::SP_FileDialogContentsView},
    {"bookmarks", "bookmarks", QStyle::SP_DirOpenIcon},
    {"home", "go-home", QStyle::SP_DirHomeIcon},
};

QIcon picture(const Picture& p) {
    return QIcon::fromTheme(QString::fromLatin1(p.theme), qApp->style()->standardIcon(p.fallback));
}
} // namespace

QIcon GetMenuIcon(const QString& key) {
    const QString wanted = key.toLower();
    for (const Picture& p : imlIcons)
        if (QString::fromLatin1(p.key).toLower() == wanted)
            return picture(p);
    return QIcon();
}

QStringList MenuIconKeys() {
    QStringList keys;
    for (const Picture& p : imlIcons)
        keys << QString::fromLatin1(p.key);
    return keys;
}

QIcon ToolbarImage(int index) {
    if (index < 1 || index > int(std::size(ImageList1)))
        return QIcon();
    return picture(ImageList1[index - 1]);
}
