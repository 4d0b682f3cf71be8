/*
 * Turns GUI mouse events into two static flags that the classic menus and the orbit camera read. A
 * move raises isDrag; the release either clears it at once or starts a timer, so the flag can
 * outlast the release for a moment.
 */
#include "classic_menus/MouseDrag.h"

#include <cmath>

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/GuiEvent.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("MouseDrag", &MouseDrag::ResetStatics);
}  // namespace

bool MouseDrag::isDrag = false;
bool MouseDrag::isMousePressed = false;

void MouseDrag::ResetStatics() {
    isDrag = false;
    isMousePressed = false;
}

MouseDrag::MouseDrag() { expose("StartCounting", [this] { StartCounting(); }); }

void MouseDrag::onStart() { isDrag = false; }

void MouseDrag::onGui(eng::GuiEvent& event) {
    const eng::Input& in = engine().input();
    if (in.isMobile() && in.touchCount() > 1) isDrag = false;
    // The first finger's position on a phone; the pass's pointer is that finger.
    const eng::Vec2 at = event.mousePosition;
    switch (event.type) {
        case eng::GuiEvent::MouseDown:
            mouseDownPosition = at;
            isMousePressed = true;
            break;
        case eng::GuiEvent::MouseDrag:
            // The timer of an earlier release repeats until cancelled, and would otherwise clear
            // isDrag in the middle of this drag.
            cancelInvoke("StartCounting");
            counter = 0;
            isDrag = true;
            break;
        case eng::GuiEvent::MouseUp:
            isMousePressed = false;
            mouseUpPosition = at;
            xMouseMoved = std::fabs(mouseUpPosition.x - mouseDownPosition.x);
            yMouseMoved = std::fabs(mouseUpPosition.y - mouseDownPosition.y);
            if (xMouseMoved < tapSlop || yMouseMoved < tapSlop) isDrag = false;
            else invokeRepeating("StartCounting", 0.02f, 0.02f);
            break;
        default: break;
    }
}

void MouseDrag::StartCounting() {
    // At 250 frames a second the sums are 0.004, 0.008 and 0.012, so the third call clears the
    // flag; at 50 a single call does.
    counter += engine().time().deltaTime();
    if (counter > 0.01f) isDrag = false;
}
