#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"

namespace eng {
class Camera;
}

// The classic 3D screens without a mouse: the arrow keys (or a pad's d-pad
// and left stick) move a focus between the buttons a tap could reach now (the
// colliders under this object that the camera's ray at their centre meets
// first), `outline` sits just behind the focused one, and Enter (or pad A)
// taps it: a press and a release at its screen point, so the screens take it
// as they take a finger's tap. The first key only shows the focus; a pointer
// press hides it. In the menus Escape (and, while this is active, pad B)
// stays the back key of MenuBackButonHandler; a screen without one names the
// buttons its back key taps.
class MenuKeyFocus : public eng::Component {
public:
    eng::Ref<eng::Camera> uiCamera;
    eng::Ref<eng::GameObject> outline;  // a unit plate, scaled to the focused button
    float margin = 0.12f;               // of the outline around the button, in units
    // An optional second unit plate between the button and the outline, so the
    // rim reads on a button of the outline's own colour.
    eng::Ref<eng::GameObject> gap;
    float gapMargin = 0.05f;
    // When the focus has to start afresh (a screen opened), it goes to the
    // button it last left that is reachable again, else to the first of these
    // names that is reachable, else to the top-left button.
    std::vector<std::string> firstButtons;
    // Off: no focus, the arrows stay the driver's; only the back keys act.
    bool arrows = true;
    // Shows the focus from the start (on the first button as soon as one is reachable).
    bool focusAtOnce = false;
    // Whether the pad's B button is a back key while this is active (in a run it brakes).
    bool gamepadBIsBack = true;
    // A second key that presses the focus as Enter does (none when Unknown).
    eng::Key pressKey = eng::Key::Unknown;
    // The back key (and `backKey`) taps the first of these that is reachable.
    std::vector<std::string> backButtons;
    eng::Key backKey = eng::Key::Unknown;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onLateUpdate() override;

    // Moves the focus one step (x, y: -1, 0 or 1; y up); picks the first
    // button when none has it. Returns the focused button.
    eng::GameObject* move(int x, int y);
    // Taps the focused button; false when there is none to tap.
    bool press();
    eng::GameObject* focused() const { return focused_.get(); }
    // Whether the outline is meant to show (a key was used since the last pointer press).
    bool shown() const { return shown_; }

private:
    struct Candidate {
        eng::GameObject* object;
        eng::Vec2 point;   // the collider's centre on the screen, pixels
        eng::Vec3 centre;  // the same in the world
        eng::Vec2 size;    // world units across and up
        float height;      // pixels on the screen
    };
    std::vector<Candidate> candidates() const;
    const Candidate* first(const std::vector<Candidate>& all) const;
    void focus(eng::GameObject* object);
    bool tap(const Candidate& c);
    void place(const std::vector<Candidate>& all);

    eng::Ref<eng::GameObject> focused_;
    std::vector<eng::Ref<eng::GameObject>> left_;  // buttons the focus lost with their screen, latest last
    bool shown_ = false;
    bool picked_ = false;   // the focus is where a fresh start put it, not moved since
    int tapping_ = 0;  // frames our own press and release may still take to land
};
