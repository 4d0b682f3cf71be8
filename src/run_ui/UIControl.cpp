/*
 * Turns pointer and keyboard events into run actions. Each frame onUpdate sends a press to
 * downState, which just plays a click, and a release to upState, which looks through the button
 * camera and acts on the name of the object found there. Pedal keys write flags shared with the
 * acceleration indicator, the car and UiGamePlay. The end-of-run event, subscribed to while the
 * component is enabled, hides the widgets.
 */
#include "run_ui/UIControl.h"

#include "classic_menus/MenuTap.h"
#include "data/IfPresent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {
// Runs during static initialisation; the variable exists so that the registration has something to
// initialise.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("UIControl", &UIControl::ResetStatics);
}  // namespace

bool UIControl::isBrakesOn = false;

void UIControl::ResetStatics() { isBrakesOn = false; }

void UIControl::SetAccelerator(bool pressed, const eng::Ref<eng::Renderer>& renderer,
                               const std::vector<std::string>& textures) {
    if (AccelerationIndicator* a = AccelerationIndicator::Static.get()) a->isAccelerationPressed = pressed;
    MenuTap::setTexture(renderer, textures, pressed ? 1 : 0);
}

void UIControl::SetBrake(bool pressed, const eng::Ref<eng::Renderer>& renderer, const std::vector<std::string>& textures) {
    // The speed is tested once, at the press: pressing at 2.0 leaves the flag false even if the
    // car then speeds up, while the texture still shows the pedal down.
    isBrakesOn = pressed && CarController::actualSpeed > 2.01f;
    UiGamePlay::IsBrakesOn = isBrakesOn;
    MenuTap::setTexture(renderer, textures, pressed ? 1 : 0);
}

void UIControl::onEnable() {
    gameEndedToken_ = CarController::gameEnded.subscribe(
        [this](eng::Object*, const CarController::EventArgs&) { onGameEnd(); });
}

void UIControl::onDisable() {
    // The handler captures a bare this, so it must be removed before the object goes. Token 0
    // means no subscription, which makes a second disable do nothing.
    if (gameEndedToken_ != 0) CarController::gameEnded.unsubscribe(gameEndedToken_);
    gameEndedToken_ = 0;
}

void UIControl::onUpdate() {
    eng::Input& in = engine().input();
    if (in.pointerDown()) downState(in.pointerPosition());
    if (in.pointerUp()) upState(in.pointerPosition());

    if (in.getKeyUp(eng::Key::Up) || in.getKeyUp(eng::Key::RightControl)) {
        if (AccelerationIndicator* a = AccelerationIndicator::Static.get()) a->isAccelerationPressed = false;
        MenuTap::setTexture(nitrousButtonRenderer, nitrousButton, 0);
        // Taken off once per release, not as a continuing drain: at 0.02 s per frame it is 0.25 *
        // 0.02 = 0.005.
        CarController::isDoubleSpeed -= 0.25f * engine().time().deltaTime();
        AccelerationIndicator::isAccelerating = false;
    }
    if (in.getKeyDown(eng::Key::Up) || in.getKeyDown(eng::Key::RightControl))
        SetAccelerator(true, nitrousButtonRenderer, nitrousButton);
    if (in.getKeyDown(eng::Key::Down) || in.getKeyDown(eng::Key::Space)) SetBrake(true, brakeRenderer, brakeButtonTex);
    if (in.getKeyUp(eng::Key::Down) || in.getKeyUp(eng::Key::Space)) SetBrake(false, brakeRenderer, brakeButtonTex);

    // On a desktop the arrows steer: the first steering key moves a tilt
    // scheme to the buttons scheme for this run (the saved choice stays).
    if (!in.isMobile() && (in.getKeyDown(eng::Key::Left) || in.getKeyDown(eng::Key::Right) ||
                           in.getKeyDown(eng::Key::A) || in.getKeyDown(eng::Key::D))) {
        // Searched for at the first steering key and then kept; a search that finds no car is
        // repeated at the next key press. The steering-wheel scheme is left alone.
        if (!car_) car_ = engine().findObjectOfType<CarController>();
        if (CarController* car = car_.get(); car && car->ControlType == ControlTypes::Accelerometer)
            car->FncChangeControls(static_cast<int>(ControlTypes::Buttons));
    }
}

void UIControl::downState(const eng::Vec2& a) {
    if (!MenuTap::hit(UICamera, a)) return;
    if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
}

void UIControl::upState(const eng::Vec2& a) {
    // The release point alone selects the button, so a pointer that slides from one button to
    // another triggers the second.
    eng::GameObject* target = MenuTap::hit(UICamera, a);
    if (!target) return;
    hit = target;
    const std::string name = target->name();
    eng::Engine& e = engine();
    if (name == "pauseIngame") {
        if (SoundController* s = SoundController::Static.get())
            if (s->boostAudioControl) s->boostAudioControl->setVolume(0);
        e.time().setTimeScale(0);
        setActive(pauseMenu, true);
        setActive(coinIngameCointainer, false);
        setActive(distanceInGameContainer, false);
        setActive(NitrousUiParent, false);
        setActive(pauseButton, false);
    } else if (name == "resume") {
        e.time().setTimeScale(1);
        setActive(pauseButton, true);
        setActive(pauseMenu, false);
        setActive(coinIngameCointainer, true);
        setActive(distanceInGameContainer, true);
        setActive(NitrousUiParent, true);
    } else if (name == "PlayAgain") {
        // A static flag outlives the scene, so it has to be cleared before the same scene loads
        // again.
        GamePlayController::isGameEnded = false;
        e.scenes().load(e.scenes().activeName());
    } else if (name == "mainmenu") {
        e.time().setTimeScale(1);
        e.scenes().load("mainMenu");
    } else if (name == "changeCameraIngame") {
        if (carCamera::cameraMode >= 1 && carCamera::cameraMode <= 3) {
            // Steps from 1 to 2 to 3 and back to 1; a mode outside that range is left as it is.
            carCamera::cameraMode = carCamera::cameraMode == 3 ? 1 : carCamera::cameraMode + 1;
            carCamera::cameraChanged = false;
        }
    } else if (name == "fShare") {
        e.log().info("fb share post");
    }
}

void UIControl::onGameEnd() {
    setActive(pauseMenu, false);
    setActive(coinIngameCointainer, false);
    setActive(distanceInGameContainer, false);
    setActive(NitrousUiParent, false);
    setActive(pauseButton, false);
}
