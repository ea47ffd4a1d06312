#pragma once
// A message-based timer: ticks on the window thread between events; the
// front end schedules the ticks. Under a manual clock (the headless driver)
// it never ticks by itself; tick() is then the only clock.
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
    // One tick, only if enabled (the headless driver's clock, and the front
    // end's).
    void tick();

    // Whatever the front end keeps for it (its system timer).
    void* frontEndData() const { return frontEndData_; }
    void setFrontEndData(void* data) { frontEndData_ = data; }

private:
    friend class TForm;
    void changed();
    TForm* owner_;
    char name_[24] = {};
    int interval_;
    bool enabled_ = false;
    void* frontEndData_ = nullptr;
};

// When set, timers never start a system timer (set before any timer exists).
void setManualClock(bool manual);
bool manualClock();

}  // namespace platform
