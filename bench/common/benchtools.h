// Shared pieces of the benchmark programs: samples with median and spread, a child process driven
// by the markers it prints, fresh profiles, and readings of /proc (memory and CPU time of a process
// tree). Header-only: each benchmark is one small program.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "remote/shifttext.h"
#include "siteserver.h"
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace bench {

struct Sample {
    QList<double> values;
    void add(double v) { values << v; }
    double median() const {
        QList<double> s = values;
        std::sort(s.begin(), s.end());
        const int n = int(s.size());
        return n == 0 ? 0 : (n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2);
    }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// Lets the caller's event loop (and so an in-process stand-in site) turn for ms milliseconds.
inline void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long this thread's event loop stalls: the longest lateness of a precise 10 ms timer between
// start() and stop(), and what the thread did over the interval that held it (the stall and the 10 ms
// before it), as the system's scheduler counts: time on a CPU (the thread was busy), time ready but
// waiting for a CPU (crowded out by other work on the machine); the rest it slept, waiting for an
// event or for something it blocked on.
class StallWatch {
public:
    StallWatch() {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const Scheduled scheduled = readScheduled();
            if (m_last >= 0 && now - m_last - 10'000'000 > m_longest) {
                m_longest = now - m_last - 10'000'000;
                m_longestOnCpu = scheduled.onCpu - m_lastScheduled.onCpu;
                m_longestWaitingForCpu = scheduled.waitingForCpu - m_lastScheduled.waitingForCpu;
            }
            m_last = now;
            m_lastScheduled = scheduled;
        });
    }
    void start() {
        m_last = -1;
        m_longest = m_longestOnCpu = m_longestWaitingForCpu = 0;
        m_clock.start();
        m_tick.start();
    }
    void stop() { m_tick.stop(); }
    double longestMs() const { return double(m_longest) / 1e6; }
    double longestOnCpuMs() const { return double(m_longestOnCpu) / 1e6; }
    double longestWaitingForCpuMs() const { return double(m_longestWaitingForCpu) / 1e6; }

private:
    struct Scheduled {
        qint64 onCpu = 0;
        qint64 waitingForCpu = 0;
    };
    static Scheduled readScheduled() {
        // "nanoseconds on a CPU, nanoseconds waiting on a run queue, time slices"
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        Scheduled scheduled;
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = file.readAll().simplified().split(' ');
            if (fields.size() >= 2) {
                scheduled.onCpu = fields[0].toLongLong();
                scheduled.waitingForCpu = fields[1].toLongLong();
            }
        }
        return scheduled;
    }
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    Scheduled m_lastScheduled;
    qint64 m_longest = 0;
    qint64 m_longestOnCpu = 0;
    qint64 m_longestWaitingForCpu = 0;
};

// A program under measurement: started, then followed through the marker lines it prints.
class Child {
public:
    Child() { m_process.setProcessChannelMode(QProcess::SeparateChannels); }
    ~Child() { stop(); }

    bool start(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        m_process.setProcessEnvironment(env);
        m_clock.start();
        m_process.start(program, args);
        return m_process.waitForStarted(10000);
    }
    // Milliseconds since start() when the next (not yet consumed) line holding marker arrived, or -1
    // after timeoutMs.
    double waitFor(const QByteArray& marker, int timeoutMs = 60000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const int at = m_out.indexOf(marker);
            if (at >= 0) {
                m_out.remove(0, at + marker.size());
                return m_lastArrival;
            }
            if (!readMore())
                break;
        }
        std::fprintf(stderr, "%s gave no %s:\n%s\n", qPrintable(m_process.program()), marker.constData(),
                     m_errors.right(2000).constData());
        return -1;
    }
    // The next whole line holding marker (without its line end; what came before it is dropped), or an
    // empty text after timeoutMs.
    QByteArray lineWith(const QByteArray& marker, int timeoutMs = 60000) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const int at = m_out.indexOf(marker);
            const int end = at < 0 ? -1 : m_out.indexOf('\n', at);
            if (end >= 0) {
                const int begin = m_out.lastIndexOf('\n', at) + 1;
                const QByteArray line = m_out.mid(begin, end - begin);
                m_out.remove(0, end + 1);
                return line;
            }
            if (!readMore())
                break;
        }
        return QByteArray();
    }
    void write(const QByteArray& data) {
        m_process.write(data);
        m_process.waitForBytesWritten(1000);
    }
    qint64 pid() const { return m_process.processId(); }
    // Milliseconds since start().
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    // Waits up to 200 ms for more output; false once the process has ended.
    bool readMore() {
        if (m_process.state() != QProcess::Running)
            return false;
        QEventLoop loop;
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray more = m_process.readAllStandardOutput();
        if (!more.isEmpty()) {
            m_lastArrival = double(m_clock.nsecsElapsed()) / 1e6;
            m_out += more;
        }
        m_errors += m_process.readAllStandardError();
        if (m_errors.size() > 100000)
            m_errors = m_errors.right(20000);
        return true;
    }

    QProcess m_process;
    QElapsedTimer m_clock;
    QByteArray m_out, m_errors;
    double m_lastArrival = -1;
};

// Environment for a child with its own empty HOME and XDG folders under dir.
inline QProcessEnvironment freshProfile(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString top = dir.path();
    for (const char* folder : {"home", "config", "data", "cache"})
        QDir(top).mkpath(QString::fromLatin1(folder)); // some programs cannot start in a missing home
    env.insert("HOME", top + "/home");
    env.insert("XDG_CONFIG_HOME", top + "/config");
    env.insert("XDG_DATA_HOME", top + "/data");
    env.insert("XDG_CONFIG_DIRS", top + "/xdg");
    env.insert("XDG_CACHE_HOME", top + "/cache");
    if (geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // On the display when there is one (the start-up benchmark under Xvfb draws as a desktop does);
    // without one, off screen.
    if (!env.contains("QT_QPA_PLATFORM") && !env.contains("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// This process in the profile under dir (freshProfile's folders, display and sandbox choice), before
// anything reads the standard folders.
inline void useFreshProfile(const QTemporaryDir& dir) {
    const QProcessEnvironment env = freshProfile(dir);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_CACHE_HOME",
                             "QT_QPA_PLATFORM", "QTWEBENGINE_DISABLE_SANDBOX"})
        if (env.contains(name))
            qputenv(name, env.value(name).toLocal8Bit());
}

// Writes one value of the browser's per-user settings in the profile under dir.
inline void presetSetting(const QTemporaryDir& dir, const QString& key, const QString& value) {
    QSettings settings(dir.path() + "/config/Varlo/Varlo.ini", QSettings::IniFormat);
    settings.setValue("op/" + key, value);
    settings.sync();
}

// The browser's fresh profile for one run, with the site's proxy prefix already stored (a first run
// that finds none asks a person) and the marker lines turned on (VARLO_BENCH_REPORT).
inline QProcessEnvironment browserProfile(const QTemporaryDir& dir, const QString& proxyPrefix) {
    presetSetting(dir, "proxy", shiftText(proxyPrefix, proxyShiftKey, 0));
    QProcessEnvironment env = freshProfile(dir);
    env.insert("VARLO_BENCH_REPORT", "1");
    return env;
}

// The process and all its descendants (the engine's helper processes), from /proc.
inline QList<qint64> processTree(qint64 root) {
    if (root <= 1)
        return {}; // no process (an ended child gives 0), or the whole system
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), pid);
    }
    QList<qint64> tree{root};
    for (int i = 0; i < tree.size() && i < 1000; ++i)
        tree += children.values(tree.at(i));
    return tree;
}

// The value in KiB of the line "field: N kB" of a /proc file of pid, 0 if gone.
inline qint64 procFieldKiB(qint64 pid, const char* file, const QByteArray& field) {
    QFile table(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : table.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Proportional set size of one process in KiB (shared pages split among their users), 0 if gone.
inline qint64 pssKiB(qint64 pid) {
    return procFieldKiB(pid, "smaps_rollup", "Pss");
}

// Resident set size of one process in KiB, 0 if gone.
inline qint64 rssKiB(qint64 pid) {
    return procFieldKiB(pid, "status", "VmRSS");
}

// Unique set size of one process in KiB (its private pages, clean and dirty), 0 if gone.
inline qint64 ussKiB(qint64 pid) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    qint64 sum = 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            sum += line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
    return sum;
}

inline qint64 treeUssKiB(qint64 root) {
    qint64 sum = 0;
    for (qint64 pid : processTree(root))
        sum += ussKiB(pid);
    return sum;
}

inline qint64 treePssKiB(qint64 root) {
    qint64 sum = 0;
    for (qint64 pid : processTree(root))
        sum += pssKiB(pid);
    return sum;
}

// User plus system CPU time of one process, in milliseconds.
inline double cpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // After the name: state is field 3, utime field 14, stime field 15.
    if (fields.size() < 13)
        return 0;
    const double ticks = double(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

inline double treeCpuMs(qint64 root) {
    double sum = 0;
    for (qint64 pid : processTree(root))
        sum += cpuMs(pid);
    return sum;
}

// candidate less floor, run by run (the two samples taken in the same runs, in turn).
inline Sample perRunDifferences(const Sample& candidate, const Sample& floor) {
    Sample differences;
    for (int i = 0; i < candidate.values.size() && i < floor.values.size(); ++i)
        differences.add(candidate.values.at(i) - floor.values.at(i));
    return differences;
}

inline void printLine(const char* name, const Sample& s, const char* unit) {
    std::printf("  %-34s %8.1f %s  (%.1f..%.1f)\n", name, s.median(), unit, s.min(), s.max());
}

// The ratio candidate / floor of each run (the two samples taken in the same runs, in turn), its
// median and spread beside the ratio of the medians, judged against goal (at most).
inline Sample perRunRatios(const Sample& candidate, const Sample& floor) {
    Sample ratios;
    for (int i = 0; i < candidate.values.size() && i < floor.values.size(); ++i)
        if (floor.values.at(i) > 0)
            ratios.add(candidate.values.at(i) / floor.values.at(i));
    return ratios;
}
inline void printRatio(const char* name, const Sample& candidate, const Sample& floor, double goal) {
    const Sample ratios = perRunRatios(candidate, floor);
    if (ratios.values.isEmpty()) {
        std::printf("  %-34s      n/a     (the floor was never above zero)\n", name);
        return;
    }
    std::printf("  %-34s %8.2f     (%.2f..%.2f; ratio of medians %.2f) goal at most %.2f: %s\n", name,
                ratios.median(), ratios.min(), ratios.max(),
                floor.median() > 0 ? candidate.median() / floor.median() : 0.0, goal,
                ratios.median() <= goal ? "met" : "NOT met");
}

// The programs under measurement, beside this benchmark's own executable.
inline QString browserProgram() {
    return QCoreApplication::applicationDirPath() + "/../varlo";
}
inline QString viewerProgram() {
    return QCoreApplication::applicationDirPath() + "/bench-viewer";
}
inline QString siteProgram() {
    return QCoreApplication::applicationDirPath() + "/../varlo-site";
}

// Starts the stand-in site as a process of its own (the real site is another machine) and gives the
// root address it printed; says so and gives an empty string when it cannot.
inline QString startSiteProcess(Child& site, const QStringList& args) {
    QString root;
    if (site.start(siteProgram(), args, QProcessEnvironment::systemEnvironment())) {
        const QByteArray banner = site.lineWith("VARLO_SITE ", 10000);
        root = QString::fromUtf8(banner.mid(banner.indexOf(' ') + 1)).trimmed();
    }
    if (root.isEmpty())
        std::fprintf(stderr, "cannot start the stand-in site\n");
    return root;
}

// Starts the stand-in site on a free loopback port; says so and gives false when it cannot.
inline bool startSite(SiteServer& site) {
    if (site.listen())
        return true;
    std::fprintf(stderr, "cannot start the stand-in site\n");
    return false;
}

} // namespace bench
