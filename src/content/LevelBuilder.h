#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace eng {
class Engine;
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

    static void build(eng::Engine& engine, const LevelTheme& theme, const std::shared_ptr<ContentLibrary>& library);
};

}  // namespace content
