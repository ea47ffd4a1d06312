// The play-sound call goes to the front end; the model only keeps the hook
// that runs before a cue holds the thread.
#include "platform/Sound.h"

#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {
void (*beforeSound)() = nullptr;
}

bool playSound(const char* waveName) {
    if (waveName == nullptr || waveName[0] == '\0') return false;
    return frontEnd().playCue(waveName);
}

void setBeforeSoundHook(void (*hook)()) { beforeSound = hook; }

void soundAboutToBlock() {
    if (beforeSound) beforeSound();
    repaintAllForms();
}

}  // namespace platform
