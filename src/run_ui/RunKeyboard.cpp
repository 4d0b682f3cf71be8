#include "run_ui/RunKeyboard.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "run/CarController.h"
#include "run_ui/UiGamePlay.h"

UiGamePlay* RunKeyboard::target() {
    if (!uiGamePlay) uiGamePlay = gameObject().getComponentInParent<UiGamePlay>();
    if (!uiGamePlay) uiGamePlay = engine().findObjectOfType<UiGamePlay>();
    return uiGamePlay.get();
}

namespace {
// The tilt a full key press reads as: past the tilt scheme's full lock.
constexpr float kKeyTilt = 0.5f;
}  // namespace

void RunKeyboard::onUpdate() {
    const eng::Input& input = engine().input();
    UiGamePlay* ui = target();

    // Each group is one pedal: it goes down with the first of its keys and
    // up with the last.
    const bool accelerator = input.getKey(eng::Key::Up) || input.getKey(eng::Key::W);
    if (accelerator != accelerator_) {
        accelerator_ = accelerator;
        if (ui) ui->UiAccelerate(accelerator);
    }
    const bool brake = input.getKey(eng::Key::Down) || input.getKey(eng::Key::S) || input.getKey(eng::Key::Space);
    if (brake != brake_) {
        brake_ = brake;
        if (ui) ui->UiBrakes(brake);
    }

    // Without an accelerometer (a desktop) the tilt scheme reads the steering
    // keys and the pad's stick as the tilt, so they steer in every scheme and
    // the chosen scheme stays as it is. Written only while they steer and
    // once more when they let go, so a reading from elsewhere stands.
    if (ui && !input.isMobile()) {
        CarController* car = ui->carControllerScript();
        const float steer = car && car->ControlType == ControlTypes::Accelerometer ? input.getAxis("Horizontal") : 0;
        if (steer != 0 || keyTilt_) {
            const eng::Vec3 g = input.acceleration();
            engine().input().setAcceleration(eng::Vec3(steer * kKeyTilt, g.y, g.z));
            keyTilt_ = steer != 0;
        }
    }

    // Pause as a press on the pause button would, only while it is showing;
    // while paused the same keys resume.
    if (input.getKeyDown(eng::Key::Escape) || input.getKeyDown(eng::Key::P)) {
        if (engine().find("Btn_Resume")) engine().ui().tap("Btn_Resume");
        else if (engine().find("Btn_Pause")) engine().ui().tap("Btn_Pause");
    }
}

void RunKeyboard::onDisable() {
    UiGamePlay* ui = target();
    if (accelerator_) {
        accelerator_ = false;
        if (ui) ui->UiAccelerate(false);
    }
    if (brake_) {
        brake_ = false;
        if (ui) ui->UiBrakes(false);
    }
}
