#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class PrefStore;
class Renderer;
}  // namespace eng

// The classic main menu, the first 3D-object screen of the menu scene. On
// start it runs the one-time set-up of a new game, fits cars 0 to 5 with
// their saved wheel sets, paints and shows the selected car; then it offers
// play (the garage), more games, rate and quit.
class MainMenu : public eng::Component {
public:
    eng::Ref<eng::Camera> uiCamera;
    std::vector<eng::Ref<eng::Renderer>> menuButtonRenders;
    std::vector<std::string> buttonTexture;  // [0] the normal look
    eng::Ref<eng::GameObject> carSelection;  // the garage screen
    // The showroom models in car-number order, each named after its car.
    std::vector<eng::Ref<eng::GameObject>> carMeshObj;

    // The wheel-set instance created last.
    static eng::Ref<eng::GameObject> selectedCarWheels;

    void onStart() override;
    void onUpdate() override;

    void SetupAllCarsForTheFirstTime();
    void SetUpSelectedWheels(int currentCarIndex);
    void MouseUp(const eng::Vec2& position);

    // The classic per-car first-run values of one model (paint, wheels,
    // upgrade counters, paint and wheel ownership).
    static void WriteFirstRunCar(eng::PrefStore& prefs, int car, const std::string& name);

    static void ResetStatics();

private:
    int carIndex = 0;
    eng::Ref<eng::GameObject> hit;
    std::string wheelSetName;
};
