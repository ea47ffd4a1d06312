// Message boxes: what the windows show is pushed first, then the front end
// shows the box and waits for it.
#include "platform/Dialogs.h"

#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

void showWarningBox(const char* caption, const char* text) {
    frontEnd().warningBox(caption ? caption : "", text ? text : "");
}

}  // namespace platform
