#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"

namespace eng {

// Menus without a mouse: while its object is active, the arrow keys (or a
// pad's d-pad and left stick) move a visible focus between the receivers a
// tap could reach at the moment (the controls of the panel on top), and
// Enter (or pad A) taps the focused one. Each move goes to the nearest
// receiver in that direction. The focus shows from the first key on and
// hides again when the pointer is used. With `gamepadBIsBack` the pad's B
// button is a back key while this is active.
class FocusNavigator : public Component {
public:
    // Only receivers whose names begin with one of these take the focus (all when empty).
    std::vector<std::string> namePrefixes;
    bool gamepadBIsBack = false;
    // Shows the focus from the start, on the first receiver as soon as one is
    // reachable, so the first Enter presses it.
    bool focusAtOnce = false;
    // The receiver that takes the focus first while it is reachable (else the
    // first in reading order).
    std::string firstReceiver;
    // A second key that presses the focus as Enter does (none when Unknown).
    Key pressKey = Key::Unknown;
    // The back key taps the receiver of this name while it is reachable (none when empty).
    std::string backReceiver;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // Moves the focus one step (x, y: -1, 0 or 1; y up); picks the first
    // receiver when none has it. Returns the focused receiver.
    GameObject* move(int x, int y);
    // Taps the focused receiver; false when there is none to tap.
    bool press();
    GameObject* focused() const { return focused_.get(); }

    // The step from `points[from]` in direction (x, y): the nearest point more
    // than a unit that way, what lies off the line counting double; -1 when
    // none lies that way. Shared with focus over other kinds of buttons.
    static int nearestInDirection(const std::vector<Vec2>& points, std::size_t from, int x, int y);

private:
    struct Candidate;
    std::vector<Candidate> candidates();
    void focus(GameObject* object);

    Ref<GameObject> focused_;
    bool shown_ = false;
};

}  // namespace eng
