#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// The endless road: ground tiles left far enough behind the target are
// hidden, and the last one passed jumps a whole loop ahead.
class Visibility : public eng::Component {
public:
    Visibility();

    eng::Vec3 Recalculate{0};              // where the last moved tile went
    eng::Ref<eng::GameObject> target;      // usually the camera
    eng::Ref<eng::GameObject> Excep;       // not read
    bool TerrainMoved = false;
    std::vector<eng::Ref<eng::GameObject>> LevelF;  // the ground tiles, in order
    float TerrainSize = 0;                 // tile length in metres
    float TerrainTiles = 0;                // number of tiles in the loop
    float CameraMultiplier = 1;

    void onStart() override;

    // One pass over the tiles; repeated every 0.05 s.
    void LoadLevelComponent2();
};
