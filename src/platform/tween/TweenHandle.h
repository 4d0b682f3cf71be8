#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Easing.h"

namespace eng {

class TweenService;

using TweenId = std::uint64_t;  // 0 is never a tween

// Fluent settings of one tween, returned by the TweenService starters:
//   engine.tweens().moveLocal(panel, target, 0.5f).ease(Ease::InOutBounce).delay(1);
// Settings made after the tween is gone do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenService* service, TweenId id) : service_(service), id_(id) {}

    // Seconds before the tween begins; its start value is read when it begins.
    TweenHandle& delay(float seconds);
    TweenHandle& ease(Ease curve);
    // Runs once, after the final value has been set.
    TweenHandle& onComplete(std::function<void()> fn);
    // Runs on every step with the eased progress (a value tween: the value).
    TweenHandle& onUpdate(std::function<void(float)> fn);
    // Advances on unscaled time, so it goes on while the time scale is 0.
    TweenHandle& realtime(bool on = true);

    TweenId id() const { return id_; }
    // Waiting for its delay or running.
    bool active() const;
    // Stops it where it is; no callback runs.
    void cancel();

private:
    TweenService* service_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace eng
