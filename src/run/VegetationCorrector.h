#pragma once
#include "platform/core/Component.h"

// A set-dressing tool: rescales and lifts the tree and vegetation children of
// its object. Nothing in the game calls it.
class VegetationCorrector : public eng::Component {
public:
    float ScaleMultiplier = 0;
    float RotationCorrector = 0;
    float ObjectCount = 0;
    float SmallCorrector = 0;
    bool AllowMerge = false;

    bool ExecuteCorrection();
    bool DoMerge();
};
