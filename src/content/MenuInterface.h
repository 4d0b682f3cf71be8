#pragma once
#include <string>
#include <vector>

namespace eng {
class Engine;
}

class UiMainMenu;
class UiVehicleSelection;

namespace content {

// The panel interface of the menu scene: the canvas "UiMainMenu" with its
// controller, every panel the controller names and a router on each button.
// Reference layout 1280 x 720; every group hangs from a corner or an edge of
// the screen and the centre columns stay narrower than 720, so a portrait
// window shows the same controls without overlap.
class MenuInterface {
public:
    // The coin vehicle selection's panel (UiVehicleSelection on its "Controls").
    static constexpr const char* coinGarageName = "CoinVehicleSelection";

    // The level buttons' captions, in button order ("Btn_Level (1)" first).
    static const std::vector<std::string>& levelCaptions();

    // Builds the canvas and fills `menu.Ui` and the paint and wheel parents.
    // `paints` and `wheels` are the button counts (one per catalogue entry).
    static UiMainMenu& build(eng::Engine& engine, int paints, int wheels);
    // The coin vehicle selection built with the menu, or nullptr.
    static UiVehicleSelection* coinGarage(UiMainMenu& menu);
};

}  // namespace content
