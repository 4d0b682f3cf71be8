#pragma once

namespace eng {
class Engine;
}

namespace content {

// The scene loader "SceneLoader" with its loading panel: a full-screen panel
// on its own canvas above every other, hidden until a scene change starts.
class LoadingPanel {
public:
    static void build(eng::Engine& engine);
};

}  // namespace content
