#pragma once
#include <memory>
#include <string>

#include "data/GenericSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
struct AsyncLoad;
}

// Name-based scene change behind a loading panel: the panel is hidden when
// the scene starts and shown while the next scene loads in the background.
// It is never hidden again; it goes with the scene the load replaces.
class SceneLoader : public GenericSingleton<SceneLoader> {
public:
    eng::Ref<eng::GameObject> loadingPanel;

    void onStart() override;

    // Starts loading `sceneName` (case-insensitive) in the background. An
    // unknown name is logged by the scene manager and nothing else happens.
    void LoadScene(const std::string& sceneName);

    // The load under way, if any (for a progress display).
    const std::shared_ptr<eng::AsyncLoad>& currentLoad() const { return load_; }

private:
    eng::Routine LoadSceneRoutine(std::string sceneName);

    std::shared_ptr<eng::AsyncLoad> load_;
};
