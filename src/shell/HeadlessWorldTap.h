#pragma once
#include <string>

#include "platform/core/Math.h"
#include "shell/HeadlessTap.h"

namespace eng {
class Engine;
}

// A scripted tap on a 3D menu object (one with a collider, as the classic
// menus' buttons are): the pointer goes down over the object's projected
// centre and up in the next frame, so the menu's own ray from its camera
// finds it. The camera drawn last that shows the centre is the one; an
// object that no camera shows, or that another collider hides from it, is
// not tapped.
class HeadlessWorldTap {
public:
    // Found: the outcome of the tap; not found (no active object of that name
    // with a collider): false in `found` and nothing done.
    static HeadlessTap::Outcome tap(eng::Engine& engine, const std::string& objectName, bool& found);
    // The screen point (pixels, origin bottom-left) where such a tap lands.
    static bool screenPoint(eng::Engine& engine, const std::string& objectName, eng::Vec2& point, std::string& why);
};
