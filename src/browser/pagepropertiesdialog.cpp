#include "browser/pagepropertiesdialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QVariantMap>

#include "browser/pageview.h"

namespace {
// Type, size and date come from the document itself; the size is what the engine decoded for the
// main document, or the markup's length where the engine keeps no timing entry (local files).
const char* const propertiesScript = R"JS((function () {
    var d = document, size = -1;
    try {
        var nav = performance.getEntriesByType("navigation")[0];
        if (nav && nav.decodedBodySize > 0) size = nav.decodedBodySize;
    } catch (e) {}
    if (size < 0 && d.documentElement)
        size = new Blob([d.documentElement.outerHTML]).size;
    return { type: d.contentType || "", size: size, modified: d.lastModified || "" };
})())JS";

QString notAvailable() {
    return QCoreApplication::translate("PagePropertiesDialog", "Not available");
}

// Gives the system's description with the raw name behind it, such as "HTML document (text/html)".
// A type the MIME database does not know, or has no description for, is shown by its raw name
// alone.
QString typeText(const QString& mimeType) {
    if (mimeType.isEmpty())
        return notAvailable();
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    return type.isValid() && !type.comment().isEmpty()
               ? QStringLiteral("%1 (%2)").arg(type.comment(), mimeType)
               : mimeType;
}

QString sizeText(qint64 size) {
    if (size < 0)
        return notAvailable();
    return QCoreApplication::translate("PagePropertiesDialog", "%1 bytes").arg(QLocale().toString(size));
}

// The month comes first in the page's string, so 03/09 is 9 March. A string that does not parse is
// shown as the page gave it rather than dropped.
QString dateText(const QString& modified) {
    if (modified.isEmpty())
        return notAvailable();
    const QDateTime when = QDateTime::fromString(modified, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    return when.isValid() ? QLocale().toString(when, QLocale::LongFormat) : modified;
}

QString orNotAvailable(const QString& text) {
    return text.isEmpty() ? notAvailable() : text;
}
} // namespace

PageProperties PagePropertiesDialog::read(PageView* view, int timeoutMs) {
    PageProperties properties;
    if (!view)
        return properties;
    // The engine knows these much without asking the page; a page that does not answer shows them.
    properties.title = view->title();
    properties.address = view->currentAddress();
    const DocumentInfo document = view->readDocument(timeoutMs);
    // No answer here also means no second question: type, date, protocol and security stay empty
    // and the size stays -1.
    if (!document.valid)
        return properties;
    properties.valid = true;
    properties.title = document.title;
    properties.address = document.url;
    properties.protocol = document.protocol;
    properties.security = document.security;
    // A page that answered once but not the second time still shows what it gave.
    const QVariantMap more = view->evaluateNow(QString::fromLatin1(propertiesScript), timeoutMs).toMap();
    properties.mimeType = more.value(QStringLiteral("type")).toString();
    bool sizeKnown = false;
    const qint64 size = more.value(QStringLiteral("size")).toLongLong(&sizeKnown);
    // When the script gave no map, the value is missing and toLongLong returns 0 with sizeKnown
    // false. Without this test such a page would be shown as "0 bytes" instead of "Not available".
    properties.size = sizeKnown ? size : -1;
    properties.lastModified = more.value(QStringLiteral("modified")).toString();
    return properties;
}

QList<QPair<QString, QString>> PagePropertiesDialog::rows(const PageProperties& p) {
    return {
        {tr("Title:"), orNotAvailable(p.title)},       {tr("Address:"), orNotAvailable(p.address)},
        {tr("Type:"), typeText(p.mimeType)},           {tr("Size:"), sizeText(p.size)},
        {tr("Modified:"), dateText(p.lastModified)},   {tr("Protocol:"), orNotAvailable(p.protocol)},
        {tr("Security:"), orNotAvailable(p.security)},
    };
}

PagePropertiesDialog::PagePropertiesDialog(const PageProperties& properties, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("pageProperties"));
    setWindowTitle(tr("Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const auto& [label, text] : rows(properties)) {
        auto* value = new QLabel(text, this);
        value->setTextFormat(Qt::PlainText); // a page's title is not ours to render
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(label, value);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}
