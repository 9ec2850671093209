#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "browser/pagedialogs.h"
#include "browser/pageview.h"

// Stands in for the page's modal dialogs (save as, print, preview, page set-up, properties): records
// each call with its view and answers at once with the prepared result.
class RecordingPageDialogs : public PageDialogs {
public:
    struct Call {
        QString name;
        QPointer<PageView> view;
    };
    bool saveAs(PageView* view) override { return record(QStringLiteral("SaveAs"), view); }
    bool pageSetup(PageView* view) override { return record(QStringLiteral("PageSetup"), view); }
    bool printPreview(PageView* view) override { return record(QStringLiteral("PrintPreview"), view); }
    bool print(PageView* view) override { return record(QStringLiteral("Print"), view); }
    bool properties(PageView* view) override { return record(QStringLiteral("Properties"), view); }
    std::optional<Login> askLogin(PageView* view, const LoginQuestion& question) override {
        record(QStringLiteral("Login"), view);
        loginQuestions.append(question);
        return loginAnswers.isEmpty() ? std::nullopt : loginAnswers.takeFirst();
    }

    QStringList names() const {
        QStringList all;
        for (const Call& call : calls)
            all << call.name;
        return all;
    }
    QList<Call> calls;
    bool answer = true; // what every call gives back
    // The logins given, one per question in turn; none left: the user cancels.
    QList<std::optional<Login>> loginAnswers;
    QList<LoginQuestion> loginQuestions;

private:
    bool record(const QString& name, PageView* view) {
        calls.append({name, view});
        return answer;
    }
};
