#include "dialogs/widgetfilechooser.h"

#include <QFileDialog>

namespace {
QString run(QWidget* parent, const FileChooser::Options& options, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, options.title, options.directory, options.filter);
    dialog.setAcceptMode(mode);
    // Opening demands an existing file; saving also takes a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString WidgetFileChooser::openFileName(QWidget* parent, const Options& options) {
    return run(parent, options, QFileDialog::AcceptOpen);
}

QString WidgetFileChooser::saveFileName(QWidget* parent, const Options& options) {
    return run(parent, options, QFileDialog::AcceptSave);
}

QString WidgetFileChooser::folderName(QWidget* parent, const Options& options) {
    QFileDialog dialog(parent, options.title, options.directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
