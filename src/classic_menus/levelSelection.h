#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
class Renderer;
}  // namespace eng

// The classic level selection: a tap on a level button stores its scene name
// for the loading spinner and shows the spinner; "back" returns to the garage.
class levelSelection : public eng::Component {
public:
    // Scene name of the level chosen last; "" until one is chosen. Lives
    // across scene loads so the spinner in the next frames can load it.
    static std::string levelName;
    // True from the choice of a level here until the menu scene is built
    // again: the level then runs with the classic controls and tally.
    static bool classicRun;
    // The catalogue's selected car while a classic run drives the garage's
    // car instead; -1 when no classic run has replaced it.
    static int panelCarIndex;

    std::vector<eng::Ref<eng::Renderer>> buttonRenders;  // [0] the back button
    std::vector<std::string> buttonTexture;              // [0] normal, [1] pressed
    eng::Ref<eng::Camera> uiCamera;
    eng::Ref<eng::GameObject> carSelection;  // the garage screen
    eng::Ref<eng::GameObject> LadingSpin;    // the loading spinner
    eng::Ref<eng::GameObject> hit;

    // The level a button name stands for; "" for any other name.
    static std::string LevelFor(const std::string& buttonName);

    void onUpdate() override;
    void MouseDown(const eng::Vec2& position);
    void MouseUp(const eng::Vec2& position);

    static void ResetStatics();
};
