#pragma once
// A message-based timer: ticks on the window thread between events. Under a
// manual clock (the headless driver) it never ticks by itself; tick() is then
// the only clock.
#include <functional>

namespace platform {

class TForm;

class TTimer {
public:
    TTimer(TForm* owner, const char* name, int intervalMs);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    const char* name() const { return name_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    int interval() const { return interval_; }
    void setInterval(int ms);
    int Tag = 0;  // the component's integer tag

    std::function<void()> OnTimer;
    // One tick, only if enabled (the headless driver's clock).
    void tick();

private:
    friend class TForm;
    void applyToSystemTimer();
    TForm* owner_;
    char name_[24] = {};
    int interval_;
    bool enabled_ = false;
    void* systemTimer_ = nullptr;  // QTimer, created lazily
};

// When set, timers never start a system timer (set before any timer exists).
void setManualClock(bool manual);
bool manualClock();

}  // namespace platform
