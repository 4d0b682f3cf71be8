/*
 * Collects raw input events in a queue and turns them into a state that holds still for a whole
 * frame. The queue functions only append; beginFrame clears the old edges, applies the events in
 * order through the apply functions, puts back those that must wait, then derives touch phases and
 * smoothed axes. The read functions look only at that result. A finger can also drive the pointer,
 * in which case applyTouch passes its changes on to the pointer functions.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

// Gives -1 for value 0 and for values outside the key arrays; callers test for it before indexing.
int keyIndex(Key key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < keyCount ? i : -1;
}

// Moves toward the key target; reversing direction restarts from 0.
float smoothKeyAxis(float current, float target, float dt) {
    if (target == 0) return moveTowards(current, 0, Input::axisGravity * dt);
    // With dt 0.02 a step is 3 * 0.02 = 0.06. From 0.8 with target -1 the value drops to 0 and
    // ends the frame at -0.06, rather than sliding down through 0.74.
    if (current * target < 0) current = 0;
    return moveTowards(current, target, Input::axisSensitivity * dt);
}

} // namespace

Input::Input(Engine& engine) : engine_(engine) {}

// ---------------------------------------------------------------- frame

void Input::beginFrame(float unscaledDt) {
    // Last frame's edges end here.
    keyDown_.fill(false);
    keyUp_.fill(false);
    pointerDown_ = pointerUp_ = pointerChanged_ = false;
    pointerDelta_ = {0, 0};
    pointerEvents_.clear();
    // Ended touches stayed readable for the last frame. Removing them before events are applied
    // frees their ids, so a deferred Began of the same finger can now get a new slot.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const TouchSlot& s) { return s.ended; }),
                   touches_.end());
    for (TouchSlot& s : touches_) {
        s.began = s.moved = false;
        // The base for this frame's deltaPosition, which is measured over the whole frame and not
        // per event.
        s.startPosition = s.touch.position;
    }
    acceleration_ = pendingAcceleration_;

    // Apply in order. An event that would be a second change of its key,
    // button or finger waits for the next frame, and so do the later events
    // of that channel, keeping each channel's order.
    std::vector<RawEvent> events;
    // Works on a local copy and leaves the queue empty, ready to take the deferred events.
    events.swap(queue_);
    std::vector<RawEvent> deferred;
    std::set<std::int64_t> blocked;
    for (const RawEvent& e : events) {
        const std::int64_t channel = channelOf(e);
        // Once one event of a channel waits, its later ones must wait too, or a release could be
        // overtaken by the press that followed it.
        bool defer = blocked.count(channel) > 0;
        if (!defer) {
            switch (e.kind) {
            case RawEvent::Kind::Key: defer = applyKey(e) == Apply::Defer; break;
            case RawEvent::Kind::PointerButton:
                defer = applyPointerButton(e.down, e.position, false) == Apply::Defer;
                break;
            // A move never defers by itself, but it shares the button's channel: after press,
            // release, move, the release waits and the move waits behind it.
            case RawEvent::Kind::PointerMove: applyPointerMove(e.position); break;
            case RawEvent::Kind::Touch: defer = applyTouch(e) == Apply::Defer; break;
            }
        }
        if (defer) {
            blocked.insert(channel);
            deferred.push_back(e);
        }
    }
    // Waiting events go in front of anything queued meanwhile, as they are older.
    deferred.insert(deferred.end(), queue_.begin(), queue_.end());
    queue_ = std::move(deferred);

    for (TouchSlot& s : touches_) {
        Touch& t = s.touch;
        // A finger that landed and moved within the same frame still reports Began with no delta,
        // though its position is the latest one.
        if (s.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {0, 0};
            continue;
        }
        // A finger found at x 100 and moved to 110 and then 130 gets a delta of 30. An ended touch
        // gets its delta too but keeps the Ended or Canceled phase set by applyTouch.
        t.deltaPosition = t.position - s.startPosition;
        if (!s.ended) t.phase = s.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }

    // Runs after the events, so a key pressed this frame already pulls its axis.
    horizontal_ = smoothKeyAxis(horizontal_, keyAxisRaw(Key::Left, Key::A, Key::Right, Key::D), unscaledDt);
    vertical_ = smoothKeyAxis(vertical_, keyAxisRaw(Key::Down, Key::S, Key::Up, Key::W), unscaledDt);
}

void Input::endFrame() {}

// ---------------------------------------------------------------- raw events

void Input::queueKey(Key key, bool down) {
    if (keyIndex(key) < 0) return;
    RawEvent e;
    e.kind = RawEvent::Kind::Key;
    e.key = key;
    e.down = down;
    queue_.push_back(e);
}

void Input::queuePointerButton(bool down, Vec2 positionPixels) {
    RawEvent e;
    e.kind = RawEvent::Kind::PointerButton;
    e.down = down;
    e.position = positionPixels;
    queue_.push_back(e);
}

void Input::queuePointerMove(Vec2 positionPixels) {
    RawEvent e;
    e.kind = RawEvent::Kind::PointerMove;
    e.position = positionPixels;
    queue_.push_back(e);
}

void Input::queueTouch(int fingerId, TouchPhase phase, Vec2 positionPixels) {
    if (phase == TouchPhase::Stationary) return;
    RawEvent e;
    e.kind = RawEvent::Kind::Touch;
    e.finger = fingerId;
    e.phase = phase;
    e.position = positionPixels;
    queue_.push_back(e);
}

void Input::releaseAll() {
    // Where each finger and the pointer will be once the queue is applied.
    Vec2 pointerAt = pointerPosition_;
    std::map<int, Vec2> fingers;
    for (const TouchSlot& s : touches_)
        if (!s.ended) fingers[s.touch.fingerId] = s.touch.position;
    // Queued events are newer than the applied state, so their positions win. This also picks up
    // fingers whose Began is still waiting; a finger whose end is already queued gets a second
    // end, which applyTouch ignores.
    for (const RawEvent& e : queue_) {
        if (e.kind == RawEvent::Kind::PointerButton || e.kind == RawEvent::Kind::PointerMove)
            pointerAt = e.position;
        if (e.kind == RawEvent::Kind::Touch) fingers[e.finger] = e.position;
    }
    // Releases of what is not held are ignored when applied.
    for (int k = 1; k < keyCount; ++k) queueKey(static_cast<Key>(k), false);
    // Releasing at the expected position keeps the release from adding a pointer movement.
    queuePointerButton(false, pointerAt);
    for (const auto& [finger, at] : fingers) queueTouch(finger, TouchPhase::Canceled, at);
}

void Input::setAcceleration(Vec3 g) { pendingAcceleration_ = g; }

// ---------------------------------------------------------------- applying

std::int64_t Input::channelOf(const RawEvent& e) {
    // Keys use their own number, the pointer the first number past the keys, and fingers an offset
    // of 2^32, so the ranges cannot meet even for a negative finger id. Finger 3 gives 4294967299.
    switch (e.kind) {
    case RawEvent::Kind::Key: return static_cast<std::int64_t>(e.key);
    case RawEvent::Kind::PointerButton:
    case RawEvent::Kind::PointerMove: return keyCount;
    case RawEvent::Kind::Touch: break;
    }
    return (std::int64_t{1} << 32) + e.finger;
}

Input::Apply Input::applyKey(const RawEvent& e) {
    const int k = keyIndex(e.key);
    if (k < 0 || keyHeld_[k] == e.down) return Apply::Done;  // repeats and stray releases
    // The key already changed this frame; a second change would show both edges at once.
    if (keyDown_[k] || keyUp_[k]) return Apply::Defer;
    keyHeld_[k] = e.down;
    (e.down ? keyDown_ : keyUp_)[k] = true;
    return Apply::Done;
}

Input::Apply Input::applyPointerButton(bool down, Vec2 position, bool teleport) {
    // Tested before anything is written, so a deferred event leaves the position untouched and can
    // be applied whole next frame.
    if (down != pointerHeld_ && pointerChanged_) return Apply::Defer;
    if (teleport || !pointerKnown_) {
        pointerPosition_ = position;
        pointerKnown_ = true;
    } else {
        // The move is recorded before the button event, so pointerEvents_ lists the arrival first
        // and then the Down or Up. It counts even when the button state turns out unchanged.
        applyPointerMove(position);
    }
    if (down == pointerHeld_) return Apply::Done;
    pointerHeld_ = down;
    pointerChanged_ = true;
    (down ? pointerDown_ : pointerUp_) = true;
    pointerEvents_.push_back({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, position, {0, 0}});
    return Apply::Done;
}

void Input::applyPointerMove(Vec2 position) {
    if (!pointerKnown_) {
        // The first report places the pointer; it is not a movement.
        pointerPosition_ = position;
        pointerKnown_ = true;
        return;
    }
    const Vec2 delta = position - pointerPosition_;
    if (delta == Vec2{0, 0}) return;
    pointerPosition_ = position;
    // Adds up over the frame, while pointerEvents_ keeps each step apart.
    pointerDelta_ += delta;
    pointerEvents_.push_back({PointerEvent::Type::Move, position, delta});
}

// The pointer aims into touches_, so adding or erasing a slot invalidates it.
Input::TouchSlot* Input::findTouch(int fingerId) {
    for (TouchSlot& s : touches_)
        if (s.touch.fingerId == fingerId) return &s;
    return nullptr;
}

Input::Apply Input::applyTouch(const RawEvent& e) {
    TouchSlot* slot = findTouch(e.finger);
    switch (e.phase) {
    case TouchPhase::Stationary: return Apply::Done;
    case TouchPhase::Began:
        if (slot && slot->ended) return Apply::Defer;  // the id comes back next frame
        if (slot) break;                                // already down: a move
        {
            TouchSlot s;
            s.touch = {e.finger, e.position, {0, 0}, TouchPhase::Began};
            s.startPosition = e.position;
            s.began = true;
            touches_.push_back(s);
        }
        // A finger touching an empty screen is the pointer; its landing is not a movement.
        if (touchesDrivePointer_ && primaryFinger_ < 0 && !pointerHeld_ && !pointerChanged_) {
            // The checks before this ensure that the press below cannot be deferred, so its result
            // needs no look. A finger that lands while the pointer is held or has just changed
            // does not become primary later.
            primaryFinger_ = e.finger;
            applyPointerButton(true, e.position, true);
        }
        return Apply::Done;
    case TouchPhase::Moved: break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!slot || slot->ended) return Apply::Done;
        if (slot->began) return Apply::Defer;  // seen down for one frame first
        slot->touch.position = e.position;
        slot->touch.phase = e.phase;
        slot->ended = true;
        // Other fingers still down do not take over; only a new Began picks a primary finger. If
        // the pointer was already released, as by releaseAll, the call below adds no second Up.
        if (e.finger == primaryFinger_) {
            primaryFinger_ = -1;
            applyPointerButton(false, e.position, false);
        }
        return Apply::Done;
    }
    // Moved (or Began of a finger already down).
    if (!slot || slot->ended) return Apply::Done;
    // Moves are never deferred here: several in a frame merge into the last position.
    slot->touch.position = e.position;
    slot->moved = true;
    if (e.finger == primaryFinger_) applyPointerMove(e.position);
    return Apply::Done;
}

// ---------------------------------------------------------------- reads

bool Input::getKey(Key key) const {
    const int k = keyIndex(key);
    return k >= 0 && keyHeld_[k];
}

bool Input::getKeyDown(Key key) const {
    const int k = keyIndex(key);
    return k >= 0 && keyDown_[k];
}

bool Input::getKeyUp(Key key) const {
    const int k = keyIndex(key);
    return k >= 0 && keyUp_[k];
}

bool Input::anyKeyDown() const {
    // Covers keys only, not the pointer button or touches.
    return std::find(keyDown_.begin(), keyDown_.end(), true) != keyDown_.end();
}

const Touch& Input::touch(int index) const {
    // Static, so the returned reference stays valid. References to real touches last only until
    // touches_ changes in the next beginFrame.
    static const Touch none{};
    if (index < 0 || index >= touchCount()) return none;
    return touches_[static_cast<std::size_t>(index)].touch;
}

// ---------------------------------------------------------------- axes

float Input::keyAxisRaw(Key neg1, Key neg2, Key pos1, Key pos2) const {
    float v = 0;
    // Opposite directions cancel out: Left with D gives 0, and Left with A still gives only -1.
    if (getKey(pos1) || getKey(pos2)) v += 1;
    if (getKey(neg1) || getKey(neg2)) v -= 1;
    return v;
}

bool Input::deviceAxis(const std::string& name, bool raw, float& value) const {
    if (name == "Horizontal") {
        value = raw ? keyAxisRaw(Key::Left, Key::A, Key::Right, Key::D) : horizontal_;
    } else if (name == "Vertical") {
        value = raw ? keyAxisRaw(Key::Down, Key::S, Key::Up, Key::W) : vertical_;
    } else if (name == "Mouse X") {
        // Not clamped, unlike virtual values: a movement of 25 pixels reads 2.5. The raw flag
        // makes no difference here.
        value = pointerDelta_.x * mouseAxisScale;
    } else if (name == "Mouse Y") {
        value = pointerDelta_.y * mouseAxisScale;
    } else {
        return false;
    }
    return true;
}

float Input::readAxis(const std::string& name, bool raw) const {
    float device = 0;
    const bool builtIn = deviceAxis(name, raw, device);
    const auto it = virtual_.find(name);
    if (it == virtual_.end()) {
        if (builtIn) return device;
        // insert reports true only for a new name, which limits the log to one line per axis; the
        // set is mutable because reads are const.
        if (reportedAxes_.insert(name).second)
            engine_.log().error("Input axis \"" + name + "\" is not set up");
        return 0;
    }
    // The comparison is strict, so a tie goes to the device and a virtual 0 never hides it.
    // Virtual -0.8 against device 0.5 gives -0.8.
    return std::fabs(it->second) > std::fabs(device) ? it->second : device;
}

float Input::getAxis(const std::string& name) const { return readAxis(name, false); }

float Input::getAxisRaw(const std::string& name) const { return readAxis(name, true); }

void Input::setVirtualAxis(const std::string& name, float value) {
    // clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(value)) value = 0;
    virtual_[name] = std::clamp(value, -1.0f, 1.0f);
}

void Input::resetAxes() {
    horizontal_ = vertical_ = 0;
    // Entries are zeroed, not erased, so a virtual axis stays known and reading it does not log an
    // error.
    for (auto& entry : virtual_) entry.second = 0;
}

} // namespace eng
