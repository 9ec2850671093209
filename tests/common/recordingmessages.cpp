/*
 * Appends each message to boxes and returns without showing anything.
 */
#include "recordingmessages.h"

void RecordingMessages::Show(QWidget*, const QString& text, const QString& title, Icon icon) {
    boxes.append(Box{text, title, icon});
}
