#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

// Stand-in for a screen that does not exist yet: loads `sceneName` after
// `delay` seconds, so the player is carried on to a level.
class SceneAutoLoader : public eng::Component {
public:
    std::string sceneName;
    float delay = 2;

    SceneAutoLoader();
    SceneAutoLoader(std::string scene, float seconds);

    void onStart() override;
    void LoadNow();
};

}  // namespace content
