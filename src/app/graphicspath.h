#pragma once

#include <QString>
#include <optional>

// Which drawing path the web engine takes. Without hardware OpenGL (no usable render node, or a
// software GL driver forced), the engine's GPU code only emulates a GPU on the processor: the
// software path (Qt Quick's software back end, the engine's GPU compositing off) starts faster and
// takes less memory. With a GPU the engine's defaults stay.
namespace GraphicsPath {

enum class Choice { Auto, On, Off }; // --gpu=auto|on|off

// "auto", "on", "off" (any case); nothing for any other text.
std::optional<Choice> parseChoice(const QString& text);

// What the machine tells without any GL context being made: cheap enough for the start.
struct Facts {
    bool renderNodeUsable = false; // a /dev/dri/renderD* this user may open for reading and writing
    bool softwareGlForced = false; // LIBGL_ALWAYS_SOFTWARE=1, or GALLIUM_DRIVER names a software one
};
Facts probeFacts(const QString& driFolder = QStringLiteral("/dev/dri"));

// True when the software path is taken.
bool useSoftwarePath(Choice choice, const Facts& facts);

// Sets the process up for the software path (no GL integration, Qt Quick's software back end, the
// engine's GPU off): call before the application object is made.
void applySoftwarePath();

} // namespace GraphicsPath
