#include "desktop/PictureWarmUp.h"

#include <malloc.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CHeap.h"
#include "platform/Form.h"

namespace platform {

namespace {

constexpr int kRenderingThreads = 2;

struct Job {
    std::string resource;
    QSize size;
    qreal devicePixelRatio = 1.0;
    bool greyed = false;
    enum class State { Waiting, Rendering, Done, Taken } state = State::Waiting;
    QImage image;

    bool is(const PictureRequest& r) const {
        return size == r.size && devicePixelRatio == r.devicePixelRatio && greyed == r.greyed &&
               resource == r.resource;
    }
};

// The jobs are all made before the threads start and the list never
// changes after: only their states and images do, under the lock.
struct WarmUp {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Job> jobs;
    std::thread threads[kRenderingThreads];
    bool started = false;
    bool stopping = false;
};

WarmUp& warmUp() {
    static WarmUp* const w = new WarmUp;  // never destroyed: joined before the statics go
    return *w;
}

// Takes the next waiting job, renders it outside the lock, until none is left.
void render() {
    WarmUp& w = warmUp();
    std::unique_lock<std::mutex> hold(w.lock);
    for (Job& job : w.jobs) {
        if (w.stopping) break;
        if (job.state != Job::State::Waiting) continue;
        job.state = Job::State::Rendering;
        hold.unlock();
        QImage image = renderPictureImage(job.resource.c_str(), job.size, job.devicePixelRatio, job.greyed);
        hold.lock();
        job.image = std::move(image);
        job.state = Job::State::Done;
        w.changed.notify_all();
    }
    hold.unlock();
    // What rendering left free in this thread's own heap goes back to the
    // system: the pictures themselves live on in the paint's store.
    if (kCHeapHoldsTheProgram) malloc_trim(0);
}

bool alreadyAsked(const std::vector<Job>& jobs, const PictureRequest& r) {
    for (const Job& job : jobs)
        if (job.is(r)) return true;
    return false;
}

}  // namespace

void warmUpPictures(const TForm& form, qreal devicePixelRatio) {
    WarmUp& w = warmUp();
    if (w.started) return;
    w.started = true;
    for (int i = 0; i < form.controlCount(); ++i) {
        const TControl& c = *form.controlAt(i);
        PictureRequest request;
        if (!c.showing() || !restingPicture(c, devicePixelRatio, request) || alreadyAsked(w.jobs, request)) continue;
        Job job;
        job.resource = request.resource;
        job.size = request.size;
        job.devicePixelRatio = request.devicePixelRatio;
        job.greyed = request.greyed;
        w.jobs.push_back(std::move(job));
    }
    if (w.jobs.empty()) return;
    for (std::thread& t : w.threads) t = std::thread(render);
    std::atexit(finishPictureWarmUp);
}

bool takeRenderedPicture(const PictureRequest& request, QImage& image) {
    WarmUp& w = warmUp();
    std::unique_lock<std::mutex> hold(w.lock);
    for (Job& job : w.jobs) {
        if (!job.is(request)) continue;
        if (job.state == Job::State::Waiting || job.state == Job::State::Taken) {
            // Not begun: the caller is as quick; taken: a second request.
            job.state = Job::State::Taken;
            return false;
        }
        w.changed.wait(hold, [&] { return job.state == Job::State::Done; });
        image = std::move(job.image);
        job.state = Job::State::Taken;
        return true;
    }
    return false;
}

void finishPictureWarmUp() {
    WarmUp& w = warmUp();
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.stopping = true;
    }
    for (std::thread& t : w.threads)
        if (t.joinable()) t.join();
    // What nobody took goes with the application object still there.
    std::lock_guard<std::mutex> hold(w.lock);
    for (Job& job : w.jobs) job.image = QImage();
}

}  // namespace platform
