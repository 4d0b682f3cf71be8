/*
 * Keeps a list of tweens and steps them once per update. A starter adds a record and returns a
 * handle for further settings; update then counts the delay down, calls begin to capture the start
 * value, and calls apply with the eased progress until the duration is used up. Cancelling,
 * replacing and finishing just set a dead flag, and the records are erased at the end of update,
 * so callbacks may start or cancel tweens during the pass.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

constexpr float twoPi = 6.28318530717958647692f;

Vec3 lerpVec(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Curves that overshoot pass t outside [0, 1], so each channel is clamped after blending.
Color lerpColor01(const Color& a, const Color& b, float t) {
    return {clamp01(lerpUnclamped(a.r, b.r, t)), clamp01(lerpUnclamped(a.g, b.g, t)),
            clamp01(lerpUnclamped(a.b, b.b, t)), clamp01(lerpUnclamped(a.a, b.a, t))};
}

// A damped spring: 0 at both ends, first peak of about 1 early on.
float punch(float t) {
    // The sine has a period of 0.3: t = 0.075 gives about 0.59 and t = 0.225 about -0.21. At t = 1
    // the sine is not at zero, so the end is pinned here.
    if (t <= 0 || t >= 1) return 0;
    return std::pow(2.0f, -10 * t) * std::sin(t * twoPi / 0.3f);
}

// The start angle moved by whole turns to lie within half a turn of the target.
float nearestAngle(float from, float to) {
    // fmod keeps the sign, so d lies between -360 and 360 and one correction is enough. From 350
    // to 10, d is 340, then -20, and the start becomes -10: a turn of 20 degrees instead of 340.
    float d = std::fmod(from - to, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return to + d;
}

}  // namespace

TweenService::TweenService(Engine& engine) : engine_(engine) {}

TweenService::~TweenService() = default;

// The returned reference stays valid when the vector grows, because each tween has its own
// allocation. It lasts until update erases the tween.
TweenService::Tween& TweenService::add(Kind kind, Ref<Object> owner, float duration) {
    auto t = std::make_unique<Tween>();
    // Ids count up and are not reused, so an old handle cannot reach a newer tween.
    t->id = nextId_++;
    t->kind = kind;
    // Remembers that an owner was given. Later an empty reference alone could not tell a destroyed
    // owner from a tween that never had one.
    t->owned = owner.rawPointer() != nullptr;
    t->owner = std::move(owner);
    t->createdFrame = engine_.time().frameCount();
    // A negative duration becomes 0, which finishes on the first step.
    t->durationTicks = Time::toTicks(std::max(0.0f, duration));
    // These two carry their own fade and expect plain time as progress.
    if (kind == Kind::Punch || kind == Kind::Shake) t->ease = Ease::Linear;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

TweenHandle TweenService::move(GameObject& object, const Vec3& to, float duration) {
    Tween& t = add(Kind::Move, Ref<Object>(&object), duration);
    t.to = to;
    return handle(t);
}

TweenHandle TweenService::moveLocal(GameObject& object, const Vec3& to, float duration) {
    Tween& t = add(Kind::MoveLocal, Ref<Object>(&object), duration);
    t.to = to;
    return handle(t);
}

TweenHandle TweenService::scale(GameObject& object, const Vec3& to, float duration) {
    Tween& t = add(Kind::Scale, Ref<Object>(&object), duration);
    t.to = to;
    return handle(t);
}

TweenHandle TweenService::rotate(GameObject& object, const Vec3& eulerTo, float duration) {
    Tween& t = add(Kind::Rotate, Ref<Object>(&object), duration);
    t.to = eulerTo;
    return handle(t);
}

TweenHandle TweenService::rotateWorld(GameObject& object, const Vec3& eulerTo, float duration) {
    Tween& t = add(Kind::RotateWorld, Ref<Object>(&object), duration);
    t.to = eulerTo;
    return handle(t);
}

TweenHandle TweenService::color(Ref<Object> owner, std::function<Color()> get,
                                std::function<void(const Color&)> set, const Color& to, float duration) {
    Tween& t = add(Kind::Color, std::move(owner), duration);
    t.getColor = std::move(get);
    t.setColor = std::move(set);
    t.colorTo = to;
    return handle(t);
}

TweenHandle TweenService::alpha(Ref<Object> owner, std::function<float()> get, std::function<void(float)> set,
                                float to, float duration) {
    Tween& t = add(Kind::Alpha, std::move(owner), duration);
    t.getFloat = std::move(get);
    t.setFloat = std::move(set);
    t.to.x = to;
    return handle(t);
}

TweenHandle TweenService::punchScale(GameObject& object, const Vec3& amount, float duration) {
    Tween& t = add(Kind::Punch, Ref<Object>(&object), duration);
    t.to = amount;
    return handle(t);
}

TweenHandle TweenService::shakePosition(GameObject& object, const Vec3& amount, float duration) {
    Tween& t = add(Kind::Shake, Ref<Object>(&object), duration);
    t.to = amount;
    return handle(t);
}

TweenHandle TweenService::value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return value(Ref<Object>(), from, to, duration, std::move(onUpdate));
}

TweenHandle TweenService::value(Ref<Object> owner, float from, float to, float duration,
                                std::function<void(float)> onUpdate) {
    Tween& t = add(Kind::Value, std::move(owner), duration);
    // The start is known already, so begin reads nothing for this kind.
    t.from.x = from;
    t.to.x = to;
    t.onUpdate = std::move(onUpdate);
    return handle(t);
}

TweenService::Tween* TweenService::find(TweenId id) {
    // Searches from the newest, since settings usually follow right after the start. A dead tween
    // counts as missing even before it is erased.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if ((*it)->id == id) return (*it)->dead ? nullptr : it->get();
    return nullptr;
}

// Tweens that share a channel write the same part of the transform and so replace each other.
// Those with -1 may run side by side, even on one owner.
int TweenService::channelOf(Kind kind) {
    switch (kind) {
        case Kind::Move:
        case Kind::MoveLocal:
        case Kind::Shake: return 0;
        case Kind::Scale:
        case Kind::Punch: return 1;
        case Kind::Rotate:
        case Kind::RotateWorld: return 2;
        case Kind::Color:
        case Kind::Alpha:
        case Kind::Value: break;
    }
    return -1;
}

GameObject* TweenService::targetOf(const Tween& t) {
    // The cast relies on the channel test: kinds with a channel are created by starters that take
    // a GameObject, while other owners can be any Object.
    return channelOf(t.kind) >= 0 ? static_cast<GameObject*>(t.owner.get()) : nullptr;
}

bool TweenService::belongsTo(const Tween& t, const GameObject& object) {
    const Object* o = t.owner.get();
    if (!o) return false;
    // The owner may be the object itself or one of its components; a tween whose owner is gone
    // belongs to no object.
    if (o == &object) return true;
    const auto* c = dynamic_cast<const Component*>(o);
    return c && &c->gameObject() == &object;
}

void TweenService::cancel(GameObject& object) {
    for (auto& t : tweens_)
        if (!t->dead && belongsTo(*t, object)) t->dead = true;
}

void TweenService::cancel(TweenId id) {
    if (Tween* t = find(id)) t->dead = true;
}

bool TweenService::isTweening(const GameObject& object) const {
    for (const auto& t : tweens_)
        if (!t->dead && belongsTo(*t, object)) return true;
    return false;
}

int TweenService::runningCount() const {
    int n = 0;
    // Skips tweens whose owner has been destroyed but which update has not yet dropped.
    for (const auto& t : tweens_)
        if (!t->dead && (!t->owned || t->owner)) ++n;
    return n;
}

// Runs once, when the delay is over. A waiting tween therefore leaves the running one alone until
// then, and starts from wherever that one has brought the object.
void TweenService::begin(Tween& t) {
    t.begun = true;
    GameObject* object = targetOf(t);
    // The newest tween of a channel takes over that channel of the object.
    if (const int ch = channelOf(t.kind); ch >= 0)
        for (auto& other : tweens_)
            if (other.get() != &t && !other->dead && other->begun && channelOf(other->kind) == ch &&
                other->owner.get() == object)
                other->dead = true;
    // Stays null just for kinds without a transform, as update drops tweens with a lost owner
    // before it gets here.
    Transform* tr = object ? &object->transform() : nullptr;
    switch (t.kind) {
        case Kind::Move: t.from = tr->position(); break;
        case Kind::MoveLocal:
        case Kind::Shake: t.from = tr->localPosition(); break;
        case Kind::Scale:
        case Kind::Punch: t.from = tr->localScale(); break;
        case Kind::Rotate:
        case Kind::RotateWorld: {
            const Vec3 e = t.kind == Kind::Rotate ? tr->localEulerAngles() : tr->eulerAngles();
            // The start is shifted, not the target, so that the last step can write the target as
            // given.
            t.from = {nearestAngle(e.x, t.to.x), nearestAngle(e.y, t.to.y), nearestAngle(e.z, t.to.z)};
            break;
        }
        case Kind::Color:
            if (t.getColor) t.colorFrom = t.getColor();
            break;
        case Kind::Alpha:
            if (t.getFloat) t.from.x = t.getFloat();
            break;
        case Kind::Value: break;
    }
}

// The blends for transforms are unclamped to let back and elastic curves overshoot. When done, the
// stored end is written instead of a blend, so no rounding remains.
float TweenService::apply(Tween& t, float e, bool done) {
    GameObject* object = targetOf(t);
    Transform* tr = object ? &object->transform() : nullptr;
    switch (t.kind) {
        case Kind::Move: tr->setPosition(done ? t.to : lerpVec(t.from, t.to, e)); break;
        case Kind::MoveLocal: tr->setLocalPosition(done ? t.to : lerpVec(t.from, t.to, e)); break;
        case Kind::Scale: tr->setLocalScale(done ? t.to : lerpVec(t.from, t.to, e)); break;
        case Kind::Rotate: tr->setLocalEulerAngles(done ? t.to : lerpVec(t.from, t.to, e)); break;
        case Kind::RotateWorld: tr->setEulerAngles(done ? t.to : lerpVec(t.from, t.to, e)); break;
        // Here `to` is an offset, so the end value is the captured start.
        case Kind::Punch: tr->setLocalScale(done ? t.from : t.from + t.to * punch(e)); break;
        case Kind::Shake: {
            if (done) {
                tr->setLocalPosition(t.from);
                break;
            }
            Random& rnd = engine_.random();
            const float fade = 1 - e;
            // Separate declarators fix the draw order as x, y, z; as constructor arguments the
            // order would be unspecified, and a seeded run could differ.
            const float x = rnd.range(-1.0f, 1.0f), y = rnd.range(-1.0f, 1.0f), z = rnd.range(-1.0f, 1.0f);
            tr->setLocalPosition(t.from + Vec3(x, y, z) * t.to * fade);
            break;
        }
        case Kind::Color:
            if (t.setColor) t.setColor(done ? t.colorTo : lerpColor01(t.colorFrom, t.colorTo, e));
            break;
        case Kind::Alpha:
            if (t.setFloat) t.setFloat(done ? t.to.x : clamp01(lerpUnclamped(t.from.x, t.to.x, e)));
            break;
        // Writes nothing itself: the returned number reaches the user through onUpdate.
        case Kind::Value: return done ? t.to.x : lerpUnclamped(t.from.x, t.to.x, e);
    }
    return e;
}

void TweenService::update(float scaledDt, float unscaledDt) {
    // A negative step counts as 0, so time does not run backwards.
    const std::int64_t gameTicks = std::max<std::int64_t>(0, Time::toTicks(scaledDt));
    const std::int64_t realTicks = std::max<std::int64_t>(0, Time::toTicks(unscaledDt));
    const std::int64_t frame = engine_.time().frameCount();
    // Tweens added by callbacks during this pass wait for the next one.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The raw pointer survives a callback that adds tweens; an iterator or a reference to the
        // vector's element might not.
        Tween* t = tweens_[i].get();
        if (t->dead || t->createdFrame == frame) continue;
        if (t->owned && !t->owner) {
            t->dead = true;
            continue;
        }
        // One clock covers delay and run, so time beyond the delay is not lost. With a delay of
        // 100 ticks, a duration of 200 and 160 elapsed, run is 60 and progress 0.3.
        t->elapsedTicks += t->realtime ? realTicks : gameTicks;
        if (t->elapsedTicks < t->delayTicks) continue;
        if (!t->begun) {
            begin(*t);
            // A getter called by begin may have cancelled the tween or destroyed its owner.
            if (t->dead || (t->owned && !t->owner)) continue;
        }
        const std::int64_t run = t->elapsedTicks - t->delayTicks;
        // A zero duration is done at once, which also keeps the division below from seeing 0.
        const bool done = run >= t->durationTicks;
        const float e =
            done ? 1.0f : eng::ease(t->ease, static_cast<float>(static_cast<double>(run) / t->durationTicks));
        const float reported = apply(*t, e, done);
        // Setters are user code as well, so the state is checked again before the next callback.
        if (t->dead || (t->owned && !t->owner)) continue;
        if (t->onUpdate) {
            // Held aside while it runs, in case it replaces itself.
            auto fn = std::move(t->onUpdate);
            t->onUpdate = nullptr;
            fn(reported);
            // Put back unless the callback installed a new one.
            if (!t->onUpdate) t->onUpdate = std::move(fn);
        }
        if (!done || t->dead) continue;
        // Marked before onComplete runs, so inside that callback the tween already counts as
        // finished.
        t->dead = true;
        if (t->onComplete && (!t->owned || t->owner)) {
            // Moved out so that it runs once, whatever the callback starts or cancels.
            auto fn = std::move(t->onComplete);
            fn();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead; }),
                  tweens_.end());
}

}  // namespace eng
