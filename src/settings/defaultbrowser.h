#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Whether this program is the desktop's default web browser, and making it so, through the desktop's
// own tool (xdg-settings). Both questions run the tool in the background: the answer comes as a
// signal, and a tool that is missing, fails or does not answer within timeoutMs gives "not known"
// (the tool runs a few hundred small programs: seconds on a busy machine).
class DefaultBrowser : public QObject {
    Q_OBJECT
public:
    // The desktop entry the desktop knows the program by.
    static constexpr const char* desktopEntry = "io.varlo.Navigator.desktop";

    explicit DefaultBrowser(QObject* parent = nullptr, int timeoutMs = 30000);

    enum class State { Default, NotDefault, Unknown };
    Q_ENUM(State)

    // Asks once; checked() answers.
    void check();
    // Makes the program the default; made() answers with an empty problem on success.
    void makeDefault();

signals:
    void checked(DefaultBrowser::State state);
    void made(const QString& problem);

private:
    // Runs the tool with arguments; done gets its exit code (-1: not started, crashed or too slow) and
    // what it printed, standard output first.
    void run(const QStringList& arguments, std::function<void(int, const QString&)> done);

    int m_timeoutMs;
};
