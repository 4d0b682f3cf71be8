#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class Engine;
class PrefStore;
}  // namespace eng

// The choice between the two generations of menus in the menu scene: the
// panel menu (the default) or the classic 3D menus. The choice is saved, and
// the menu scene is built again with the chosen one showing. On the classic
// main menu this component also takes the tap on its way back ("panelMenu").
class GarageSwitch : public eng::Component {
public:
    static constexpr const char* backButton = "panelMenu";

    eng::Ref<eng::Camera> uiCamera;

    // Whether the menu scene opens on the classic menus.
    static bool ClassicChosen(const eng::PrefStore& prefs);
    // Saves the choice and reloads the menu scene behind the scene loader.
    static void Choose(eng::Engine& engine, bool classic);

    void onUpdate() override;
};
