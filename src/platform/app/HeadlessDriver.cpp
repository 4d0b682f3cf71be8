/*
 * Steps the engine at a constant frame time until a quit request, a frame limit or a time limit
 * ends the loop. Limits count from the start of each run call, while the index given to the hooks
 * keeps growing across calls. The quit reaches the engine at most once per driver.
 */
#include "platform/app/HeadlessDriver.h"

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"

namespace eng {

HeadlessDriver::HeadlessDriver(Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {}

void HeadlessDriver::deliverQuitOnce() {
    if (quitDelivered_) return;
    quitDelivered_ = true;
    engine_.deliverQuit();
}

HeadlessDriver::Stop HeadlessDriver::run() {
    AppServices& app = engine_.app();
    const std::int64_t frameTicks = Time::toTicks(frameSeconds_);
    const std::int64_t limitTicks = timeLimit_ > 0 ? Time::toTicks(timeLimit_) : 0;
    const std::int64_t startFrames = frames_;
    std::int64_t elapsedTicks = 0;
    Stop stop = Stop::Quit;
    for (;;) {
        // Checked before the limits, so a quit wins when both fall on the same turn. All checks
        // precede the frame: a limit of 3 runs three.
        if (app.quitRequested()) {
            stop = Stop::Quit;
            break;
        }
        if (frameLimit_ > 0 && frames_ - startFrames >= frameLimit_) {
            stop = Stop::FrameLimit;
            break;
        }
        if (limitTicks > 0 && elapsedTicks >= limitTicks) {
            stop = Stop::TimeLimit;
            break;
        }
        if (auto r = app.takeResolutionRequest()) {
            app.setScreenSize(r->width, r->height);
            app.setFullscreen(r->fullscreen);
        }
        if (before_) before_(frames_);
        engine_.frame(frameSeconds_);
        if (after_) after_(frames_);
        ++frames_;
        elapsedTicks += frameTicks;
    }
    if (stop == Stop::Quit || quitAtLimit_) deliverQuitOnce();
    return stop;
}

}  // namespace eng
