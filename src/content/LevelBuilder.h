#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/RenderSettings.h"

#include "content/RunInterface.h"

class carCamera;

namespace eng {
class Engine;
class SceneSteps;
}

namespace content {

class ContentLibrary;
struct LevelTheme;

// Builds one driving scene: settings host, sound, camera, light, the endless
// road with its scenery, the in-run interface and the run controller.
class LevelBuilder {
public:
    // The chase camera's three modes, as offsets from the car (x is added to a
    // quarter of the car's x, so x = 0.75 x start centres the camera on the
    // start x; y is the camera's height above the road).
    struct CameraRig {
        eng::Vec3 offset1, offset2, offset3;
    };
    static CameraRig cameraRig(const LevelTheme& theme);

    // What the graphics quality (0 Low .. 3 Ultra) changes in a level: how far
    // the camera draws (frustum culling drops the rest), and below High a fog
    // that closes in before that distance. High is the theme as designed.
    static float drawDistance(int quality);
    static eng::RenderSettings renderSettings(const LevelTheme& theme, int quality);

    // The road's tiles, then the interface and the run, come in later steps.
    static void build(eng::Engine& engine, const LevelTheme& theme, const std::shared_ptr<ContentLibrary>& library,
                      eng::SceneSteps& steps);

private:
    static void buildRun(eng::Engine& engine, const LevelTheme& theme, ContentLibrary& lib,
                         const RunInterface::HeadUp& hud, carCamera* chase);
};

}  // namespace content
