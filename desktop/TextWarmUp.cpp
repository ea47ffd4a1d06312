/*
 * Walks the form's controls in a chain of zero-delay timers: each turn resumes at the stored
 * index, draws one caption into a scratch buffer and posts the next turn. The pending timer's
 * lambda shares ownership of the state, which is freed when the chain ends or the context is
 * destroyed. The form is held by plain pointer, so it must live until then or until stillWaiting
 * returns false.
 */
#include "desktop/TextWarmUp.h"

#include <QTimer>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/FrontEnd.h"

namespace platform {

namespace {

struct CaptionWarmUp {
    const TForm* form = nullptr;
    double ratio = 1.0;
    QObject* context = nullptr;
    std::function<bool()> stillWaiting;
    int next = 0;  // the form's control to look at next
    std::vector<std::uint32_t> scratch;
};

bool writtenOnCanvas(const TControl& control) {
    const auto* label = dynamic_cast<const TLabel*>(&control);
    return label != nullptr && label->paintedOnCanvas() && label->visible() && label->caption()[0] != '\0' &&
           label->width() > 0 && label->height() > 0;
}

// The caption as the label's paint writes it, into pixels of its own size.
void writeUnseen(const TLabel& label, CaptionWarmUp& w) {
    // Rounded up so a fractional ratio cuts nothing off: 101 by 20 at 1.5 gives 152 by 30, 4560
    // pixels.
    const int width = int(std::ceil(label.width() * w.ratio)), height = int(std::ceil(label.height() * w.ratio));
    w.scratch.assign(std::size_t(width) * std::size_t(height), 0);
    const TPixels pixels{w.scratch.data(), width, height, width, w.ratio, label.width(), label.height()};
    TTextJob job;
    job.text = label.caption();
    job.font = label.captionFont(label.width());
    job.inBox = true;
    job.box = TRect{0, 0, label.width(), label.height()};
    job.alignment = label.alignment();
    job.centredVertically = label.centredVertically();
    TRect written;
    frontEnd().drawText(pixels, nullptr, job, written);
    frontEnd().pixelsGone(pixels);
}

void step(const std::shared_ptr<CaptionWarmUp>& w) {
    // Asked before the form is touched, since it may be gone once the wait is over.
    if (!w->stillWaiting()) return;
    while (w->next < w->form->controlCount()) {
        // The index moves on before drawing, so the next turn starts after this control.
        const TControl& control = *w->form->controlAt(w->next++);
        if (!writtenOnCanvas(control)) continue;
        writeUnseen(static_cast<const TLabel&>(control), *w);
        QTimer::singleShot(0, w->context, [w] { step(w); });
        return;
    }
    w->scratch = {};
}

}  // namespace

void warmUpCaptions(const TForm& form, double ratio, QObject* context, std::function<bool()> stillWaiting) {
    static bool started = false;
    // Written this way round, the test also refuses NaN; a refused call leaves a later one free to
    // start.
    if (started || !(ratio > 0) || context == nullptr) return;
    started = true;
    auto w = std::make_shared<CaptionWarmUp>();
    w->form = &form;
    w->ratio = ratio;
    w->context = context;
    w->stillWaiting = std::move(stillWaiting);
    QTimer::singleShot(0, context, [w] { step(w); });
}

}  // namespace platform
