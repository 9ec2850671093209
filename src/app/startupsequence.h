#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <memory>

#include "core/startupvalues.h"

class AppContext;
class StartupFetchThread;

// Start-up without a window: the values from the command line and the stored settings, the history
// file, then the connectivity test and the eight documents of the maker's site, in order, all within
// budgetMs. It reports each step's label for the loading window to show, and at the end hands the
// values to the context, where they stay fixed (with the request guard made from them, for the relay
// and every window).
class StartupSequence : public QObject {
    Q_OBJECT
public:
    // The most start-up waits for the maker's site, connectivity test and fetches together; what has
    // not come by then counts as the empty text, as when offline.
    static constexpr int budgetMs = 10000;

    explicit StartupSequence(AppContext& context, QObject* parent = nullptr);
    ~StartupSequence() override;

    // Runs the steps that need no network at once, starts the rest on a thread of its own and returns;
    // finished() tells when the values are in the context. Destroying the sequence drops the rest.
    void start(const QString& argumentText);
    bool isFinished() const { return m_finished; }

signals:
    // The label of the step under way ("checking for new version", ..., "done.").
    void step(const QString& label);
    void finished();

private:
    // The answer before document index has come: reports that step, or ends after the last.
    void reachStep(int index);
    void finish();

    AppContext& m_context;
    StartupValues m_values;
    QString m_remoteProxy;
    QDeadlineTimer m_budget;
    std::unique_ptr<StartupFetchThread> m_fetches;
    bool m_finished = false;
};
