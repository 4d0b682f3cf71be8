#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Tells a tap from a drag for the 3D-object menus. A press that moves is a
// drag until shortly after its release: a release less than 5 pixels from
// the press in x or in y clears the flag at once; otherwise a repeating timer
// clears it once more than 0.01 s has passed (its first call 0.02 s after the
// release). Reads the immediate-mode pass's events, which come after the
// frame's updates, so the menus see the flags as they were before this
// frame's events.
class MouseDrag : public eng::Component {
public:
    static bool isDrag;          // false at program start
    static bool isMousePressed;  // false at program start

    static constexpr float tapSlop = 5;  // pixels

    MouseDrag();

    void onStart() override;
    void onGui(eng::GuiEvent& event) override;

    void StartCounting();

    static void ResetStatics();

private:
    float counter = 0;
    eng::Vec2 mouseDownPosition{0, 0};
    eng::Vec2 mouseUpPosition{0, 0};
    float xMouseMoved = 0;
    float yMouseMoved = 0;
};
