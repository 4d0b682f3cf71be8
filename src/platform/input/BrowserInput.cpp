/*
 * Feeds browser events into the engine's Input. The page callbacks receive the BrowserInput as
 * their user pointer, translate coordinates or sensor readings, and either queue a raw event or
 * set a pending value, so readers see the result from the next Input::beginFrame. Back presses
 * take a longer way: a script listener counts them on Module, and poll() turns the count into
 * Escape key events. attach() registers everything and the destructor takes the emscripten
 * callbacks off again.
 */
#include "platform/input/BrowserInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Tilt.h"

namespace {

constexpr const char* canvasTarget = "#canvas";

// The page's GLFW reads touches as the mouse; here each finger is a touch of
// its own (which already drives the pointer), so its touch listeners go.
EM_JS(void, dropWindowTouchListeners, (), {
    if (typeof GLFW === "undefined" || !Module["canvas"]) return;
    const canvas = Module["canvas"];
    canvas.removeEventListener("touchmove", GLFW.onMousemove, true);
    canvas.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
    canvas.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
    canvas.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
});

// The back key of a phone's browser goes back in the page's history: one
// entry is kept pushed, and each pop counts as a press.
EM_JS(void, watchBackKey, (), {
    Module["overtakeBackPresses"] = 0;
    history.pushState({overtake: true}, "");
    window.addEventListener("popstate", function() {
        Module["overtakeBackPresses"]++;
        // The press just used up the pushed entry, so another is pushed; without it the next back
        // press would leave the page.
        history.pushState({overtake: true}, "");
    });
});

// Reads and clears the count in one go, so each press is handed over once. The "| 0" turns an
// undefined counter into 0, which is the case when watchBackKey never ran.
EM_JS(int, takeBackPresses, (), {
    const n = Module["overtakeBackPresses"] | 0;
    Module["overtakeBackPresses"] = 0;
    return n;
});

// Falls back to window.orientation where the screen.orientation object is lacking, and to 0 when
// neither exists.
EM_JS(int, screenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
});

EM_JS(int, coarsePointer, (), {
    return (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& self = *static_cast<eng::BrowserInput*>(user);
    eng::Input& input = self.engine().input();
    double scale = 1, height = 0;
    self.canvasScale(scale, height);
    eng::TouchPhase phase = eng::TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = eng::TouchPhase::Began;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = eng::TouchPhase::Ended;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = eng::TouchPhase::Canceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event; without the skip, lifting one
        // finger would end the others too.
        if (!t.isChanged) continue;
        // Page y runs down and Input's y runs up, so y is flipped after scaling: with scale 2 and
        // height 1600, a targetY of 100 becomes 1600 - 200 = 1400.
        const eng::Vec2 at{static_cast<float>(t.targetX * scale), static_cast<float>(height - t.targetY * scale)};
        input.queueTouch(static_cast<int>(t.identifier), phase, at);
    }
    input.setMobile(true);
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from it
}

EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
    auto& self = *static_cast<eng::BrowserInput*>(user);
    self.orientationSeen = true;
    self.engine().input().setAcceleration(
        eng::Tilt::fromOrientation(static_cast<float>(e->beta), static_cast<float>(e->gamma), screenAngle()));
    return EM_FALSE;
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    auto& self = *static_cast<eng::BrowserInput*>(user);
    // Motion is only the fallback: once an orientation event has come, both sources would
    // otherwise overwrite the same acceleration.
    if (self.orientationSeen || !(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    const eng::Vec3 a{static_cast<float>(e->accelerationIncludingGravityX),
                      static_cast<float>(e->accelerationIncludingGravityY),
                      static_cast<float>(e->accelerationIncludingGravityZ)};
    self.engine().input().setAcceleration(eng::Tilt::fromMotion(a, screenAngle()));
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& self = *static_cast<eng::BrowserInput*>(user);
    // This only queues the releases; they take effect at the next beginFrame, so held state still
    // reads as before during the focus notification.
    if (e->hidden) self.engine().input().releaseAll();
    self.engine().deliverFocusChanged(!e->hidden);
    return EM_FALSE;
}

}  // namespace

namespace eng {

BrowserInput::~BrowserInput() {
    // The registered callbacks hold a raw pointer to this object, so they must go before it does.
    // An object that never attached leaves the callbacks alone, as they may belong to another.
    if (!attached_) return;
    emscripten_set_touchstart_callback(canvasTarget, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(canvasTarget, nullptr, true, nullptr);
    emscripten_set_touchend_callback(canvasTarget, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(canvasTarget, nullptr, true, nullptr);
    emscripten_set_deviceorientation_callback(nullptr, true, nullptr);
    emscripten_set_devicemotion_callback(nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
}

void BrowserInput::attach() {
    // A second run would push another history entry and add another popstate listener, counting
    // each back press twice.
    if (attached_) return;
    attached_ = true;
    dropWindowTouchListeners();
    emscripten_set_touchstart_callback(canvasTarget, this, true, onTouch);
    emscripten_set_touchmove_callback(canvasTarget, this, true, onTouch);
    emscripten_set_touchend_callback(canvasTarget, this, true, onTouch);
    emscripten_set_touchcancel_callback(canvasTarget, this, true, onTouch);
    emscripten_set_deviceorientation_callback(this, true, onOrientation);
    emscripten_set_devicemotion_callback(this, true, onMotion);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    // A phone or tablet: its back key pauses (a desktop's back button still leaves the page).
    if (coarsePointer()) {
        engine_.input().setMobile(true);
        watchBackKey();
    }
}

void BrowserInput::poll() {
    // Each press becomes a full down and up. Input allows one change per key and frame, so two
    // presses spread over four frames: down, up, down, up.
    for (int n = takeBackPresses(); n > 0; --n) {
        engine_.input().queueKey(Key::Escape, true);
        engine_.input().queueKey(Key::Escape, false);
    }
}

void BrowserInput::canvasScale(double& scale, double& height) const {
    int w = 0, h = 0;
    double cssW = 0, cssH = 0;
    emscripten_get_canvas_element_size(canvasTarget, &w, &h);
    emscripten_get_element_css_size(canvasTarget, &cssW, &cssH);
    // A canvas 1600 pixels wide shown at 800 CSS pixels gives 2. A width of 0, as when it is not
    // laid out, gives 1 instead of a division by zero.
    scale = cssW > 0 ? w / cssW : 1.0;
    height = h;
}

}  // namespace eng
