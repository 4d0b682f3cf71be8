#pragma once
#include <string>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

// A scripted tap: a finger's quick press and release over the centre of a
// named interface object. The receiver a press there would reach (the object
// itself, or the control it is part of) gets the press, the release and the
// click at once, before the frame. Over no receiver at all (a picture, the
// splash's logo), the press and release go to the pointer itself: it is down
// in the next frame and up in the one after, for components that watch it.
// A control (or a part of one) that something else covers is not tapped.
class HeadlessTap {
public:
    struct Outcome {
        bool ok = false;
        // Ok: what took the tap; otherwise what is wrong.
        std::string what;
    };

    static Outcome tap(eng::Engine& engine, const std::string& objectName);

    // The first active object of that name under an active root canvas, in
    // drawing order; nullptr when there is none.
    static eng::GameObject* findOnCanvas(eng::Engine& engine, const std::string& objectName);
};
