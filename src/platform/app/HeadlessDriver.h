#pragma once
#include <cstdint>
#include <functional>

namespace eng {

class Engine;

// Runs the engine without window, GL or sound at a fixed frame time, so that a
// run repeats exactly with the same seed. Stops when the application asks to
// quit or at a frame or time limit; the end of the run is the application's
// quit (components get onQuit once).
class HeadlessDriver {
public:
    enum class Stop { Quit, FrameLimit, TimeLimit };
    using FrameHook = std::function<void(std::int64_t frameIndex)>;

    explicit HeadlessDriver(Engine& engine, double frameSeconds = 1.0 / 60);

    void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    double frameSeconds() const { return frameSeconds_; }
    // Limits of one run() call; 0: no limit.
    void setFrameLimit(std::int64_t frames) { frameLimit_ = frames; }
    // Seconds of run time (frames x frame time).
    void setTimeLimit(double seconds) { timeLimit_ = seconds; }
    // Around each frame: before (to script input), after (to record state).
    void setBeforeFrame(FrameHook hook) { before_ = std::move(hook); }
    void setAfterFrame(FrameHook hook) { after_ = std::move(hook); }
    // When false, a limit ends run() without the quit, so a test can go on
    // with another run(); a quit request always delivers it.
    void setQuitAtLimit(bool on) { quitAtLimit_ = on; }

    // Frames until a stop; a pending resolution request becomes the screen
    // size before the next frame.
    Stop run();
    std::int64_t framesRun() const { return frames_; }
    bool quitDelivered() const { return quitDelivered_; }

private:
    void deliverQuitOnce();

    Engine& engine_;
    double frameSeconds_;
    std::int64_t frameLimit_ = 0;
    double timeLimit_ = 0;
    FrameHook before_;
    FrameHook after_;
    bool quitAtLimit_ = true;
    std::int64_t frames_ = 0;
    bool quitDelivered_ = false;
};

}  // namespace eng
