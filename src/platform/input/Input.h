#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace eng {

class Engine;

// One change of the primary pointer within a frame, in the order it happened.
// Moves are listed only when the position changed.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
};

// Keys, the primary pointer, touches, the accelerometer and named axes.
//
// Raw events (from the window backend or a script) are queued and applied at
// the start of the next frame, so every reader in a frame sees the same state.
// A key, the pointer button or a finger changes at most once per frame: a
// press and release queued between two frames show as pressed on one frame
// and released on the next, so no reader misses either edge.
//
// Positions are screen pixels, origin bottom-left, y up. Edges stay readable
// until the next frame begins (so a caller between frames sees what the last
// frame saw).
class Input {
public:
    explicit Input(Engine& engine);

    // Applies the events queued since the last frame, computes edges, touch
    // phases and the smoothed axes (frame step 1).
    void beginFrame(float unscaledDt);
    // End of the frame; state stays readable until the next beginFrame.
    void endFrame();

    // Raw events, applied at the next beginFrame.
    void queueKey(Key key, bool down);
    // The primary mouse button (or the primary pointer of a touch backend).
    void queuePointerButton(bool down, Vec2 positionPixels);
    void queuePointerMove(Vec2 positionPixels);
    // Began, Moved, Ended or Canceled; Stationary is derived (queuing it does nothing).
    void queueTouch(int fingerId, TouchPhase phase, Vec2 positionPixels);
    // Releases every held key and the pointer and cancels every finger, as
    // when the window loses focus.
    void releaseAll();
    // Accelerometer reading in g; seen from the next frame on.
    void setAcceleration(Vec3 g);
    void setMobile(bool phoneOrTablet) { mobile_ = phoneOrTablet; }
    bool isMobile() const { return mobile_; }
    // While on (the default), the first finger down also drives the primary
    // pointer, so a tap counts as a click.
    void setTouchesDrivePointer(bool on) { touchesDrivePointer_ = on; }

    // Keys: held, pressed this frame, released this frame.
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKeyDown() const;

    // Primary pointer: pressed this frame, held, released this frame.
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    // Movement of the pointer during this frame.
    Vec2 pointerDelta() const { return pointerDelta_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    // Touches of this frame in the order the fingers went down; an Ended or
    // Canceled touch appears for exactly one frame. touch() out of range gives
    // an empty touch (fingerId -1).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const;

    Vec3 acceleration() const { return acceleration_; }

    // The phone's back key is Escape.
    bool backKeyDown() const { return getKeyDown(Key::Escape) || (padBackKey_ && getKeyDown(Key::GamepadB)); }
    bool backKeyHeld() const { return getKey(Key::Escape) || (padBackKey_ && getKey(Key::GamepadB)); }
    bool backKeyUp() const { return getKeyUp(Key::Escape) || (padBackKey_ && getKeyUp(Key::GamepadB)); }
    // Whether the pad's B button is a back key too (in menus; in a run it brakes).
    void setGamepadBIsBack(bool on) { padBackKey_ = on; }
    bool gamepadBIsBack() const { return padBackKey_; }

    // Named axes: "Horizontal" (Left/Right arrows, A/D), "Vertical" (Up/Down
    // arrows, W/S), "Mouse X", "Mouse Y" (pointer delta x 0.1), and any axis
    // given a virtual value. The larger magnitude of the device value and the
    // virtual value wins. Unknown names read 0 and are logged once each.
    float getAxis(const std::string& name) const;
    // Keys as -1/0/1 without smoothing, or the virtual value.
    float getAxisRaw(const std::string& name) const;
    // Held until changed; clamped to [-1, 1]. Used by on-screen controls.
    void setVirtualAxis(const std::string& name, float value);
    // Smoothed and virtual values back to 0 (keys still held pull again from 0).
    void resetAxes();

    // Key axis smoothing, in units per second.
    static constexpr float axisSensitivity = 3.0f;
    static constexpr float axisGravity = 3.0f;
    static constexpr float mouseAxisScale = 0.1f;

private:
    struct RawEvent {
        enum class Kind { Key, PointerButton, PointerMove, Touch };
        Kind kind = Kind::Key;
        Key key = Key::Unknown;
        bool down = false;
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position{0, 0};
    };
    struct TouchSlot {
        Touch touch;
        Vec2 startPosition{0, 0};  // where the frame found it
        bool began = false;
        bool ended = false;
        bool moved = false;
    };
    enum class Apply { Done, Defer };

    Apply applyKey(const RawEvent& e);
    Apply applyPointerButton(bool down, Vec2 position, bool teleport);
    void applyPointerMove(Vec2 position);
    Apply applyTouch(const RawEvent& e);
    TouchSlot* findTouch(int fingerId);
    static std::int64_t channelOf(const RawEvent& e);
    // -1, 0 or 1 from a pair of key sets.
    float keyAxisRaw(Key neg1, Key neg2, Key pos1, Key pos2) const;
    // Device value of a built-in axis; false if the name is not built in.
    bool deviceAxis(const std::string& name, bool raw, float& value) const;
    float readAxis(const std::string& name, bool raw) const;

    Engine& engine_;
    std::vector<RawEvent> queue_;

    std::array<bool, keyCount> keyHeld_{};
    std::array<bool, keyCount> keyDown_{};
    bool padBackKey_ = false;
    std::array<bool, keyCount> keyUp_{};

    bool pointerHeld_ = false;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerChanged_ = false;  // the button changed this frame
    bool pointerKnown_ = false;    // a position has been reported
    Vec2 pointerPosition_{0, 0};
    Vec2 pointerDelta_{0, 0};
    std::vector<PointerEvent> pointerEvents_;

    std::vector<TouchSlot> touches_;
    bool touchesDrivePointer_ = true;
    int primaryFinger_ = -1;  // the finger driving the pointer, -1 if none

    Vec3 acceleration_{0, 0, 0};
    Vec3 pendingAcceleration_{0, 0, 0};
    bool mobile_ = false;

    float horizontal_ = 0;  // smoothed key values
    float vertical_ = 0;
    std::map<std::string, float> virtual_;
    mutable std::set<std::string> reportedAxes_;
};

} // namespace eng
