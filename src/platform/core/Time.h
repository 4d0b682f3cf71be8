#pragma once
#include <cstdint>

namespace eng {

// The engine clock. Time is kept as integer ticks so that sums of frame times
// are exact (180 frames of 1/60 s are exactly 3 s).
class Time {
public:
    static constexpr std::int64_t ticksPerSecond = 600000;  // 1/60, 1/50, 1/30, 0.02 are whole
    static std::int64_t toTicks(double seconds);
    static double toSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / ticksPerSecond; }

    // Scaled frame time; inside fixed hooks, the fixed-step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : toSecondsF(frameScaledTicks_); }
    float unscaledDeltaTime() const { return toSecondsF(frameTicks_); }
    float fixedDeltaTime() const { return toSecondsF(fixedStepTicks_); }
    void setFixedDeltaTime(double seconds) { fixedStepTicks_ = toTicks(seconds); }
    float maximumDeltaTime() const { return toSecondsF(maxFrameTicks_); }
    void setMaximumDeltaTime(double seconds) { maxFrameTicks_ = toTicks(seconds); }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Game time since start (scaled); inside fixed hooks, the fixed-step clock.
    double time() const { return toSeconds(inFixedStep_ ? fixedTicks_ : gameTicks_); }
    double unscaledTime() const { return toSeconds(realTicks_); }
    double timeSinceLevelLoad() const { return toSeconds(gameTicks_ - levelLoadTicks_); }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    std::int64_t gameTicks() const { return gameTicks_; }
    std::int64_t realTicks() const { return realTicks_; }
    std::int64_t fixedStepTicks() const { return fixedStepTicks_; }

private:
    friend class World;
    static float toSecondsF(std::int64_t t) { return static_cast<float>(toSeconds(t)); }

    std::int64_t fixedStepTicks_ = toTicks(0.02);
    std::int64_t maxFrameTicks_ = toTicks(0.1);
    float timeScale_ = 1.0f;
    double scaleCarry_ = 0;            // fraction of a tick left by time scaling
    std::int64_t frameTicks_ = 0;      // this frame, unscaled and capped
    std::int64_t frameScaledTicks_ = 0;
    std::int64_t gameTicks_ = 0;
    std::int64_t realTicks_ = 0;
    std::int64_t fixedTicks_ = 0;
    std::int64_t fixedAccumulator_ = 0;
    std::int64_t levelLoadTicks_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace eng
