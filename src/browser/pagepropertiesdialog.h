#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class PageView;

// What the properties dialog shows of a page.
struct PageProperties {
    bool valid = false; // false when the page did not answer
    QString title;
    QString address;
    QString mimeType;     // document.contentType
    qint64 size = -1;     // bytes of the document, -1 unknown
    QString lastModified; // document.lastModified, "MM/DD/YYYY hh:mm:ss"
    QString protocol;
    QString security;
};

// The properties of the current page: title, address, type, size, modified date, protocol and
// security, one row each, and OK.
class PagePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PagePropertiesDialog(const PageProperties& properties, QWidget* parent = nullptr);

    // Asks the page now, waiting at most timeoutMs. When it does not answer, valid is false and only
    // the title and address the engine knows are filled in.
    static PageProperties read(PageView* view, int timeoutMs = 3000);
    // The rows as shown: label, then text. Unknown values read "Not available".
    static QList<QPair<QString, QString>> rows(const PageProperties& properties);
};
