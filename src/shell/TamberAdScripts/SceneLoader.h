#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "shell/TamberAdScripts/EnumSceneLoadingMethods.h"

namespace eng {
class Image;
class Slider;
}  // namespace eng

namespace TamberAdScripts {

// Scene change by build index, used after advertisements and by buttons.
// It can load on its own when the scene starts (AutoLoad), at once or in the
// background with its progress on a bar and a slider. "Next" past the last
// scene and "previous" below index 2 both go to index 2, the first level.
class SceneLoader : public eng::Component {
public:
    // The loader found or created last.
    static eng::Ref<SceneLoader> instance;  // none at program start

    bool AutoLoad = false;
    bool LoadNextScene = false;
    bool SyncLoad = false;
    int TargetSceneId = 1;
    float SceneLoadDelay = 0;
    eng::Ref<eng::GameObject> CnvLoading;
    eng::Ref<eng::Image> ImgBarFg;
    eng::Ref<eng::Slider> SdrProgressBar;

    // The loader of the current scene; when the scene has none, one is made
    // from the resource template "SceneLoader". nullptr (logged) when the
    // template is missing or carries no loader.
    static SceneLoader* Instance();

    void onStart() override;

    // Loads build index `id` at once.
    void FncLoadScene(int id);
    // syncLoad true: in the background with progress, the canvas staying up;
    // false: the canvas off and the load at once.
    void FncLoadScene(int id, bool syncLoad);
    // For buttons: shows the canvas, then loads by `loadMethod`; None loads nothing.
    void UiLoadScene(EnumSceneLoadingMethods loadMethod, int sceneId);
    void FncRestartScene();
    void FncLoadNextScene();
    void FncLoadPrevScene();

    // 0 to 1: the background load's progress over 0.9.
    float progress() const { return progress_; }

    static void ResetStatics();

private:
    // The index each rule picks from the active scene.
    int nextIndex();
    int prevIndex();
    void showCanvas(bool on);
    eng::Routine DelayedLoad();
    eng::Routine LoadInBackground(int id);

    float progress_ = 0;
};

}  // namespace TamberAdScripts
