#include "shell/TamberScripts/SceneLoader1.h"

#include "platform/engine/Engine.h"

namespace TamberScripts {

SceneLoader1::SceneLoader1() { expose("LoadTarget", [this] { LoadTarget(); }); }

void SceneLoader1::onStart() {
    // A timer rather than a routine: the wait goes on if the object is hidden meanwhile.
    if (SceneLoadDelay > 0)
        invoke("LoadTarget", SceneLoadDelay);
    else
        LoadTarget();
}

void SceneLoader1::LoadTarget() { engine().scenes().load(TargetSceneId); }

}  // namespace TamberScripts
