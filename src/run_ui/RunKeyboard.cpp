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

    // On a desktop the tilt scheme cannot steer: the first steering key
    // switches to the on-screen buttons scheme, as picking it on the panel would.
    const bool steerKey = input.getKeyDown(eng::Key::Left) || input.getKeyDown(eng::Key::Right) ||
                          input.getKeyDown(eng::Key::A) || input.getKeyDown(eng::Key::D);
    if (steerKey && ui && !input.isMobile())
        if (CarController* car = ui->carControllerScript(); car && car->ControlType == ControlTypes::Accelerometer)
            ui->UiChangeControls(ControlTypes::Buttons);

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
