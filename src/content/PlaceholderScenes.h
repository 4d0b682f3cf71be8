#pragma once

namespace eng {
class Engine;
}

namespace content {

// Stand-ins for the splash and menu scenes until those screens exist: each
// shows a line of text and moves on to the first level.
class PlaceholderScenes {
public:
    static constexpr const char* firstLevel = "highway";
    static constexpr float splashSeconds = 1.5f;
    static constexpr float menuSeconds = 2.0f;

    static void splash(eng::Engine& engine);
    static void mainMenu(eng::Engine& engine);
};

}  // namespace content
