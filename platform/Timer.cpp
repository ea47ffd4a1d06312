// Timers: the model keeps enabled, interval and Tag; the front end ticks them
// (between events), unless the clock is manual.
#include "platform/Timer.h"

#include <cstring>

#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {
bool manual = false;
}

void setManualClock(bool m) { manual = m; }
bool manualClock() { return manual; }

TTimer::TTimer(TForm* owner, const char* name, int intervalMs) : owner_(owner), interval_(intervalMs) {
    std::strncpy(name_, name ? name : "", sizeof name_ - 1);
    if (owner_) owner_->registerTimer(this);
}

TTimer::~TTimer() {
    frontEnd().timerDestroyed(*this);
    if (owner_) owner_->unregisterTimer(this);
}

void TTimer::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed();
}

void TTimer::setInterval(int ms) {
    if (interval_ == ms) return;
    interval_ = ms;
    changed();
}

void TTimer::tick() {
    if (enabled_ && OnTimer) OnTimer();
}

void TTimer::changed() {
    if (!manual) frontEnd().timerChanged(*this);
}

}  // namespace platform
