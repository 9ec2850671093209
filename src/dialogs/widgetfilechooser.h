#pragma once

#include "core/filechooser.h"

// Asks with a QFileDialog.
class WidgetFileChooser : public FileChooser {
public:
    QString openFileName(QWidget* parent, const Options& options) override;
    QString saveFileName(QWidget* parent, const Options& options) override;
    QString folderName(QWidget* parent, const Options& options) override;
};
