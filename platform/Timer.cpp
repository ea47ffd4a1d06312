// Timers tick through the window system's own timers, so a tick always
// arrives between two events, never inside one.
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstring>

#include "platform/Form.h"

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
    delete static_cast<QTimer*>(systemTimer_);
    if (owner_) owner_->unregisterTimer(this);
}

void TTimer::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    applyToSystemTimer();
}

void TTimer::setInterval(int ms) {
    if (interval_ == ms) return;
    interval_ = ms;
    applyToSystemTimer();
}

void TTimer::tick() {
    if (enabled_ && OnTimer) OnTimer();
}

void TTimer::applyToSystemTimer() {
    auto* t = static_cast<QTimer*>(systemTimer_);
    if (manual || QCoreApplication::instance() == nullptr) {
        if (t) t->stop();
        return;
    }
    if (!enabled_ || interval_ <= 0) {
        if (t) t->stop();
        return;
    }
    if (t == nullptr) {
        t = new QTimer;
        systemTimer_ = t;
        QObject::connect(t, &QTimer::timeout, [this] { tick(); });
    }
    t->start(interval_);  // a new interval or a new start counts from now
}

}  // namespace platform
