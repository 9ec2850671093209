#pragma once

#include <QString>

class QWidget;

// One seam for the file dialogs. Production shows QFileDialog; tests answer with a fixed choice.
class FileChooser {
public:
    struct Options {
        QString title;
        QString defaultSuffix; // without the dot
        QString filter;        // Qt's ";;"-separated filter list
        QString directory;
    };

    virtual ~FileChooser() = default;
    // Turns "Description|*.a;*.b|..." pairs into Qt's "Description (*.a *.b);;..." list.
    static QString filterFromPairs(const QString& pairs);
    // The chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const Options& options) = 0;
    virtual QString saveFileName(QWidget* parent, const Options& options) = 0;
    // A folder that exists, or an empty text when the user cancelled.
    virtual QString folderName(QWidget* parent, const Options& options) = 0;
};
