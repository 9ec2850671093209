/*
 * Decides whether pages are drawn in software and prepares the process for it. The user's word
 * becomes a Choice, probeFacts gathers what the device folder and the environment tell, and
 * useSoftwarePath weighs the two. applySoftwarePath then sets environment variables and engine
 * flags, which take effect only if set before Qt and the engine read them.
 */
#include "app/graphicspath.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "core/engineflags.h"

namespace GraphicsPath {

std::optional<Choice> parseChoice(const QString& text) {
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("auto"))
        return Choice::Auto;
    if (word == QLatin1String("on"))
        return Choice::On;
    if (word == QLatin1String("off"))
        return Choice::Off;
    return std::nullopt;
}

Facts probeFacts(const QString& driFolder) {
    Facts facts;
    // Render nodes are device files, which QDir lists only with the System filter.
    const QStringList nodes =
        QDir(driFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    for (const QString& node : nodes) {
        const QByteArray path = QFile::encodeName(QDir(driFolder).filePath(node));
        // Opening the node tests the user's permission as well as its presence; the first success
        // is enough.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            facts.renderNodeUsable = true;
            break;
        }
    }
    const QByteArray gallium = qgetenv("GALLIUM_DRIVER").toLower();
    facts.softwareGlForced = qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1" || gallium == "llvmpipe" ||
                             gallium == "softpipe" || gallium == "swr";
    return facts;
}

bool useSoftwarePath(Choice choice, const Facts& facts) {
    switch (choice) {
    case Choice::On:
        return false;
    case Choice::Off:
        return true;
    case Choice::Auto:
        break;
    }
    // Auto with a usable node gives false, but the same node with GALLIUM_DRIVER=llvmpipe gives
    // true.
    return !facts.renderNodeUsable || facts.softwareGlForced;
}

void applySoftwarePath() {
    // A value already set in the environment is kept; the engine flags below are added either way.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // No GL at all on the way: loading the window system's GL integration and making its contexts
    // costs start-up time for a GL that only the processor would run.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    EngineFlags::add("--disable-gpu");
    EngineFlags::add("--disable-gpu-compositing");
}

} // namespace GraphicsPath
