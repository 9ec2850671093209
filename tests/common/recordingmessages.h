#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/filechooser.h"
#include "core/messages.h"

// Stands in for the person who reads and closes message boxes: records each one and returns at once.
class RecordingMessages : public Messages {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };
    void showMessage(QWidget*, const QString& text, const QString& title, Icon icon) override {
        shown.append({text, title, icon});
    }
    QStringList texts() const {
        QStringList all;
        for (const Shown& s : shown)
            all << s.text;
        return all;
    }
    // A question is recorded as shown, and answered at once with the next prepared answer (No when
    // none is left).
    void ask(QWidget*, const QString& text, const QString& title,
             std::function<void(bool)> answered) override {
        shown.append({text, title, Icon::None});
        answered(!answers.isEmpty() && answers.takeFirst());
    }
    QList<Shown> shown;
    QList<bool> answers;
    using Box = Shown;
};

// Stands in for the person who picks a file: answers with the next prepared choice ("" cancels).
class ScriptedFileChooser : public FileChooser {
public:
    QString openFileName(QWidget*, const Options& options) override { return next(options); }
    QString saveFileName(QWidget*, const Options& options) override { return next(options); }
    QString folderName(QWidget*, const Options& options) override { return next(options); }
    QStringList answers;
    QList<Options> asked;

private:
    QString next(const Options& options) {
        asked.append(options);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
