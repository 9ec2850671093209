#include "browser/menuicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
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

const Picture imageList1[] = {
    {"stop", "process-stop", QStyle::SP_BrowserStop},
    {"back", "go-previous", QStyle::SP_ArrowBack},
    {"forward", "go-next", QStyle::SP_ArrowForward},
    {"reload", "view-refresh", QStyle::SP_BrowserReload},
    {"search", "edit-find", QStyle::SP_FileDialogContentsView},
    {"bookmarks", "bookmarks", QStyle::SP_DirOpenIcon},
    {"home", "go-home", QStyle::SP_DirHomeIcon},
};

// A picture looked up the first time it is drawn or measured. A window carries some thirty of them,
// most only drawn when a menu opens, and finding one (the desktop theme searched, the style's own
// decoded from its files) is a good part of what building a window costs.
class DeferredPicture : public QIconEngine {
public:
    explicit DeferredPicture(const Picture& picture) : m_picture(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Every picture has at least the style's own: asking whether there is one finds nothing yet.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredPicture"); }
    QIconEngine* clone() const override { return new DeferredPicture(*this); }

private:
    const QIcon& icon() {
        if (!m_found) {
            m_found = true;
            m_icon = QIcon::fromTheme(QString::fromLatin1(m_picture.theme),
                                      qApp->style()->standardIcon(m_picture.fallback));
        }
        return m_icon;
    }

    Picture m_picture;
    QIcon m_icon;
    bool m_found = false;
};

QIcon picture(const Picture& p) {
    return QIcon(new DeferredPicture(p));
}
} // namespace

QIcon getMenuIcon(const QString& key) {
    const QString wanted = key.toLower();
    for (const Picture& p : imlIcons)
        if (QString::fromLatin1(p.key).toLower() == wanted)
            return picture(p);
    return QIcon();
}

QStringList menuIconKeys() {
    QStringList keys;
    for (const Picture& p : imlIcons)
        keys << QString::fromLatin1(p.key);
    return keys;
}

QIcon toolbarImage(int index) {
    if (index < 1 || index > int(std::size(imageList1)))
        return QIcon();
    return picture(imageList1[index - 1]);
}
