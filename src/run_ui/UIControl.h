#pragma once
#include <cstdint>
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

class CarController;

// The classic run screen's buttons, 3D bodies seen by UICamera: pause,
// resume, play again, main menu and the camera change, found by a ray from
// the press; the keyboard pedals (Up or Right Control, Down or Space); and
// the widgets hidden when the run ends.
class UIControl : public eng::Component {
public:
    eng::Ref<eng::Camera> UICamera;
    eng::Ref<eng::GameObject> pauseMenu, coinIngameCointainer, distanceInGameContainer, pauseButton, NitrousUiParent;
    eng::Ref<eng::GameObject> hit;
    // Texture names: [0] released, [1] pressed.
    std::vector<std::string> brakeButtonTex, nitrousButton;
    eng::Ref<eng::Renderer> brakeRenderer, nitrousButtonRenderer;

    // The classic brake; the run brakes on the panel's flag, which it also sets.
    static bool isBrakesOn;  // false at program start

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    void downState(const eng::Vec2& a);
    void upState(const eng::Vec2& a);
    void onGameEnd();

    // The pedal writes both the keyboard and the touch zones make.
    static void SetAccelerator(bool pressed, const eng::Ref<eng::Renderer>& renderer,
                               const std::vector<std::string>& textures);
    static void SetBrake(bool pressed, const eng::Ref<eng::Renderer>& renderer, const std::vector<std::string>& textures);

    static void ResetStatics();

private:
    std::uint64_t gameEndedToken_ = 0;
    eng::Ref<CarController> car_;
};
