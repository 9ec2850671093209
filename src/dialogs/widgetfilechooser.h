#pragma once

#include "core/filechooser.h"

// Asks with a QFileDialog.
class WidgetFileChooser : public FileChooser {
public:
    QString OpenFileName(QWidget* parent, const Options& options) override;
    QString SaveFileName(QWidget* parent, const Options& options) override;
};
