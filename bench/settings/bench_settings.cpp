// The settings store's cost per call (the navigation count's read and write). The store works on a
// scratch copy of the file, which QSettings syncs when it writes it; the copy goes to the user's
// runtime folder (memory-backed on a desktop) when there is one, to the shared memory folder (or the
// temporary folder) otherwise. Both cases are timed here, in a throw-away profile.
//
// bench-settings [runs]     (each run: 50 reads, then 50 writes)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "../common/benchtools.h"
#include "settings/settings.h"

using namespace bench;

int main(int argc, char** argv) {
    QTemporaryDir profile;
    useFreshProfile(profile);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varlo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Varlo"));
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 7;
    for (int i = 0; i < 20; ++i) // a store of a usual size
        writeSetting(QStringLiteral("op"), QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));

    // A memory-backed runtime folder: the user's own when it is one, else one made in /dev/shm.
    QString memory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    std::unique_ptr<QTemporaryDir> shm;
    if (memory.isEmpty() || !QDir(memory).exists()) {
        shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/varlo-bench-XXXXXX"));
        memory = shm->isValid() ? shm->path() : QString();
    }

    Sample readDisk, writeDisk, readMemory, writeMemory;
    for (int run = 0; run < runs; ++run) {
        for (const bool inMemory : {false, true}) {
            if (inMemory && memory.isEmpty())
                continue;
            if (inMemory)
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(memory));
            else
                qunsetenv("XDG_RUNTIME_DIR");
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < 50; ++i)
                readSetting(QStringLiteral("op"), QStringLiteral("puba"), QStringLiteral("0"));
            (inMemory ? readMemory : readDisk).add(double(clock.nsecsElapsed()) / 50e3);
            clock.restart();
            for (int i = 0; i < 50; ++i)
                writeSetting(QStringLiteral("op"), QStringLiteral("puba"), QString::number(i));
            (inMemory ? writeMemory : writeDisk).add(double(clock.nsecsElapsed()) / 50e3);
        }
    }
    std::printf("settings store, microseconds per call, %d runs of 50 (median, min..max):\n", runs);
    printLine("read, no runtime folder", readDisk, "us");
    printLine("write, no runtime folder", writeDisk, "us");
    if (memory.isEmpty()) {
        std::printf("  (no memory-backed folder here)\n");
        return 0;
    }
    std::printf("  memory-backed runtime folder: %s\n", qPrintable(memory));
    printLine("read, scratch in runtime folder", readMemory, "us");
    printLine("write, scratch in runtime folder", writeMemory, "us");
    return 0;
}
