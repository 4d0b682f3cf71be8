#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace eng {

class Engine;
class GameObject;

// Animates object transforms and arbitrary values towards targets over time.
//
// A tween waits out its delay, then reads its start value and eases towards
// its target; its last step sets exactly the target, then onComplete runs.
// Game-time tweens stop while the time scale is 0; realtime ones go on. A
// tween whose object (or owner) is destroyed is dropped without callbacks; an
// inactive object's tweens go on.
// A tween's clock starts when it is created: the frame it is created in does
// not advance it. Tweens started inside callbacks advance from the next update;
// cancelling inside callbacks is safe. When a move, scale or rotate tween
// begins, it replaces the running tween of the same kind (position, scale or
// rotation) on that object. Default easing is OutExpo (punch and shake: Linear).
class TweenService {
public:
    explicit TweenService(Engine& engine);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // World position.
    TweenHandle move(GameObject& object, const Vec3& to, float duration);
    TweenHandle moveLocal(GameObject& object, const Vec3& to, float duration);
    TweenHandle scale(GameObject& object, const Vec3& to, float duration);
    // Local Euler angles in degrees, each axis the short way round; the last
    // step writes eulerTo as given.
    TweenHandle rotate(GameObject& object, const Vec3& eulerTo, float duration);
    // World Euler angles, likewise.
    TweenHandle rotateWorld(GameObject& object, const Vec3& eulerTo, float duration);
    // Generic colour and alpha through accessors; values stay within [0, 1].
    // An owner that is destroyed drops the tween; an empty owner never does.
    TweenHandle color(Ref<Object> owner, std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& to, float duration);
    TweenHandle alpha(Ref<Object> owner, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration);
    // Springs the local scale out by up to `amount` and back; ends exactly at the start scale.
    TweenHandle punchScale(GameObject& object, const Vec3& amount, float duration);
    // Jitters the local position by up to `amount` on each axis, fading out;
    // ends exactly at the start position. Draws from the engine's Random.
    TweenHandle shakePosition(GameObject& object, const Vec3& amount, float duration);
    // Calls onUpdate with the eased value on every step, `to` exactly on the last.
    TweenHandle value(float from, float to, float duration, std::function<void(float)> onUpdate);
    TweenHandle value(Ref<Object> owner, float from, float to, float duration, std::function<void(float)> onUpdate);

    // Every tween on the object or owned by it or one of its components; no callback runs.
    void cancel(GameObject& object);
    void cancel(TweenId id);
    // Waiting for its delay or running.
    bool isTweening(const GameObject& object) const;
    int runningCount() const;

    // Advances running tweens: game-time ones by scaledDt, unscaled ones by unscaledDt.
    void update(float scaledDt, float unscaledDt);

private:
    friend class TweenHandle;

    enum class Kind { Move, MoveLocal, Scale, Rotate, RotateWorld, Color, Alpha, Punch, Shake, Value };

    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Ref<Object> owner;
        bool owned = false;  // dropped once the owner is gone
        std::int64_t createdFrame = 0;
        std::int64_t delayTicks = 0;
        std::int64_t durationTicks = 0;
        std::int64_t elapsedTicks = 0;
        Ease ease = Ease::OutExpo;
        bool realtime = false;
        bool begun = false;
        bool dead = false;
        Vec3 from{0}, to{0};  // value tweens use x; punch and shake keep the amount in `to`
        Color colorFrom, colorTo;
        std::function<Color()> getColor;
        std::function<void(const Color&)> setColor;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    Tween& add(Kind kind, Ref<Object> owner, float duration);
    TweenHandle handle(const Tween& t) { return TweenHandle(this, t.id); }
    Tween* find(TweenId id);
    // Position 0, scale 1, rotation 2; -1 for tweens that touch no transform.
    static int channelOf(Kind kind);
    // The animated object of a transform tween; nullptr for the others or once it is gone.
    static GameObject* targetOf(const Tween& t);
    static bool belongsTo(const Tween& t, const GameObject& object);
    void begin(Tween& t);
    // Sets the value for eased progress e (the exact target when done); the
    // value handed to onUpdate is returned.
    float apply(Tween& t, float e, bool done);

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace eng
