#pragma once

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

class ContentLibrary;

// The classic run screen of a level started from the classic level
// selection: 3D bodies before their own camera (pause, resume, main menu,
// camera change, the two pedals), the touch quarters, the tilt tutorial that
// starts the run, the coin balance, and the classic tally on the end menu.
class ClassicRunScreen {
public:
    static constexpr float depthBelow = -500;

    // `endMenu` is the run controller's end menu (inactive): the tally's
    // texts and buttons go on it, and it moves under the screen's camera.
    static void build(eng::Engine& engine, ContentLibrary& lib, eng::GameObject& endMenu);
};

}  // namespace content
