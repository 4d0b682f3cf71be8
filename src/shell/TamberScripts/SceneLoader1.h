#pragma once
#include "platform/core/Component.h"

namespace TamberScripts {

// Loads build index TargetSceneId when the scene starts, after
// SceneLoadDelay seconds when that is above 0.
class SceneLoader1 : public eng::Component {
public:
    int TargetSceneId = 0;
    float SceneLoadDelay = 0;

    SceneLoader1();

    void onStart() override;

private:
    void LoadTarget();
};

}  // namespace TamberScripts
