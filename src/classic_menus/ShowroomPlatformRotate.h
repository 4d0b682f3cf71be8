#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class UiMainMenu;

// The showroom lift. A menu starts a car change by setting NextOrPrevious and
// goDown: the platform sinks and turns; once it is below 10.3 the menus'
// car switch runs every step until one of them acts (clearing goDown and
// setting ComeUp); the platform then rises and turns back, resting again
// above 14.26.
class ShowroomPlatformRotate : public eng::Component {
public:
    // Sinking.
    static bool goDown;  // false at program start
    // Rising.
    static bool ComeUp;  // false at program start
    // "Next" or "Previous": the way the switch at the low point goes.
    static std::string NextOrPrevious;  // "" at program start

    static constexpr float lowPoint = 10.15f;
    static constexpr float switchBelow = 10.3f;
    static constexpr float snapBelow = 11.1f;
    static constexpr float snapHeight = 10.2f;
    static constexpr float restHeight = 14.2603f;
    static constexpr float restAbove = 14.26f;
    static constexpr float lowYaw = 130.0f;
    static constexpr float restYaw = 4.8f;

    // The object moved up and down.
    eng::Ref<eng::GameObject> target;

    void onStart() override;
    void onFixedUpdate() override;

    // The scene's panel main menu, looked up on first use and kept.
    UiMainMenu* uiMainMenuScript();

    static void ResetStatics();

private:
    void switchCar();
    void placeTarget(float height, float yaw);

    eng::Ref<UiMainMenu> uiMainMenuScript_;
};
