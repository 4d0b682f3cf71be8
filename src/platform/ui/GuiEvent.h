#pragma once
#include "platform/core/Math.h"

namespace eng {

// One event of the immediate-mode pass. Positions are in pixels with the
// origin at the top-left corner of the screen and y growing downward.
struct GuiEvent {
    enum Type { Layout, Repaint, MouseDown, MouseDrag, MouseUp };

    Type type = Repaint;
    Vec2 mousePosition{0, 0};
    // Pointer movement since the previous frame (y down), for MouseDrag.
    Vec2 delta{0, 0};
    // Set by a handler that consumed the event; later components do not see it.
    bool used = false;

    void use() { used = true; }
    bool isMouse() const { return type == MouseDown || type == MouseDrag || type == MouseUp; }
};

} // namespace eng
