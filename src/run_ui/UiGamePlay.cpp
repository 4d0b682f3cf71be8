/*
 * Drives the panel in-run screen from scene start to the final tally. onStart records where the
 * widgets rest, starts the tutorial countdown and applies the chosen steering scheme; during the
 * run, button presses are told apart by object name and pedals become static flags that other
 * classes share. FncLevelComplete then opens the result panel and starts TallySequence, which
 * comes back to this object by exposed step names and callbacks. The tally relies on onStart
 * having run, since the buttons and the record sticker return to the positions and scale saved
 * there.
 */
#include "run_ui/UiGamePlay.h"

#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/SO_MainManager.h"
#include "data/TutorialCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run_ui/TallySequence.h"
#include "shell/SceneLoader.h"
#include "sound/AudioManager.h"
#include "sound/SoundController.h"

namespace {
// The brake flag is static and no scene load clears it, so the registry is handed a function that
// does.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("UiGamePlay", &UiGamePlay::ResetStatics);
}  // namespace

bool UiGamePlay::IsBrakesOn = false;

namespace {

// Can be null, so callers test the result before playing anything.
SoundController* sounds() { return SoundController::Static.get(); }

// These strings must match names exposed in the constructor letter for letter, because the timed
// calls find their step by name. The order follows the fields of Steps.
const TallySequence::Steps kSteps{"StartDistanceCount", "HighSpeed", "ShowOvertakes", "ShowCheckpoints"};

}  // namespace

// Exposing happens at construction, so the names exist before a tally can schedule a call. Each
// handler captures this and just forwards to the private step.
UiGamePlay::UiGamePlay() {
    expose("StartDistanceCount", [this] { StartDistanceCount(); });
    expose("HighSpeed", [this] { HighSpeed(); });
    expose("ShowOvertakes", [this] { ShowOvertakes(); });
    expose("ShowCheckpoints", [this] { ShowCheckpoints(); });
    expose("ShowButtons", [this] { ShowButtons(); });
}

void UiGamePlay::ResetStatics() { IsBrakesOn = false; }

CarController* UiGamePlay::carControllerScript() {
    // Searches again for as long as the cached reference is empty, so a car that appears later is
    // still found; the result can be null.
    if (!_carControllerScript) _carControllerScript = engine().findObjectOfType<CarController>();
    return _carControllerScript.get();
}

// ---------------------------------------------------------------- scene start

void UiGamePlay::onStart() {
    if (Ui.Buttons.Replay) originalPositions[0] = Ui.Buttons.Replay->transform().localPosition();
    if (Ui.Buttons.MainMenu) originalPositions[1] = Ui.Buttons.MainMenu->transform().localPosition();
    // Read before the closing tween below starts: this is the open position that
    // ShowControlSelectionPnl moves back to, and a later read would catch the panel on its way.
    if (Ui.Panels.ControlSelection) originalPositions[2] = Ui.Panels.ControlSelection->transform().localPosition();
    if (Ui.OtherUi.NewRecordSticker) newRecardStickerOrgScale = Ui.OtherUi.NewRecordSticker->transform().localScale();

    // The selection panel starts closed.
    if (Ui.Panels.ControlSelection)
        engine().tweens().moveLocal(*Ui.Panels.ControlSelection, TargetControlsPosition, 0.5f).ease(eng::Ease::InOutBounce);

    OnEnableTutorial();
    StartTutorial();

    // The scheme chosen in the settings becomes the in-run scheme.
    if (SO_MainManager* settings = SO_MainManager::Instance()) UiChangeControls(settings->ControlType);

    if (AudioManager* audio = AudioManager::Instance()) audio->FncCheckAudioSettings();
}

// ---------------------------------------------------------------- buttons

void UiGamePlay::FncBtnPress(eng::Transform& t) {
    if (SoundController* s = sounds()) s->PlayButtonClickSound();

    const std::string& name = t.gameObject().name();
    eng::Time& time = engine().time();
    if (name == "Btn_Pause") {
        if (SoundController* s = sounds())
            if (s->boostAudioControl) s->boostAudioControl->setVolume(0);
        time.setTimeScale(0);
    } else if (name == "Btn_Resume") {
        time.setTimeScale(1);
    } else if (name == "Btn_Replay") {
        // The flag is static and would carry over into the reloaded scene, so it is cleared first.
        GamePlayController::isGameEnded = false;
        loadScene(engine().scenes().activeName());
    } else if (name == "Btn_MainMenu") {
        // Undoes a pause, so that the menu scene does not open with time stopped.
        time.setTimeScale(1);
        loadScene("mainMenu");
    } else if (name == "Btn_ShowControls") {
        ShowControlSelectionPnl();
    } else if (name == "Btn_Accelerometer") {
        UiChangeControls(ControlTypes::Accelerometer);
        // This call is a toggle: with the panel open, making a choice also closes it.
        ShowControlSelectionPnl();
    } else if (name == "Btn_Buttons") {
        UiChangeControls(ControlTypes::Buttons);
        ShowControlSelectionPnl();
    } else if (name == "Btn_SteeringWheel") {
        UiChangeControls(ControlTypes::Steering);
        ShowControlSelectionPnl();
    } else if (name == "fShare") {
        engine().log().info("fb share post");
    }
    // "Btn_ChangeCamera", "Btn_Nitro" and any other name: the click only.
}

void UiGamePlay::loadScene(const std::string& sceneName) {
    // Behind the scene's loading panel (a loader is created when the scene has none).
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(sceneName);
}

// ---------------------------------------------------------------- tutorial and run start

void UiGamePlay::OnEnableTutorial() {
    // Shown on the first three runs of the install only.
    if (!TutorialCounter::TakeShowing(engine().prefs(), Prefs::TutorialShowTimes)) setActive(Ui.Panels.Tutorial, false);
}

// Started whether or not the panel is shown. The routine also starts the run, so later runs, with
// the tutorial hidden, wait the same time.
void UiGamePlay::StartTutorial() { startRoutine(DelayHideTutorial()); }

eng::Routine UiGamePlay::DelayHideTutorial() {
    co_await eng::wait(3.0);
    setActive(Ui.Panels.Tutorial, false);
    // The start message goes out after the panel is hidden; without this call the countdown would
    // end and the run would not be told to begin.
    OnDisableTutorial();
}

void UiGamePlay::OnDisableTutorial() {
    if (eng::GameObject* controller = engine().find("GameController"))
        engine().sendMessage(*controller, "OnGameStart", false);
}

// ---------------------------------------------------------------- control scheme

void UiGamePlay::UiChangeControls(ControlTypes controlsType) {
    // Everything is switched off and dimmed first, so each case below has to light just its own
    // panel and button, whatever scheme was active before.
    setActive(Ui.Panels.ControlsAcclerometer, false);
    setActive(Ui.Panels.ControlsButtons, false);
    setActive(Ui.Panels.ControlsSteering, false);
    setAlpha(Ui.Buttons.Accelerometer, 0.5f);
    setAlpha(Ui.Buttons.Buttons, 0.5f);
    setAlpha(Ui.Buttons.SteeringWheel, 0.5f);

    // The numbers stored here, 0, 1 and 2, are the ones SaveControlState decodes; a new scheme
    // needs a case in both switches.
    switch (controlsType) {
        case ControlTypes::Accelerometer:
            engine().prefs().setInt(controlKey, 0);
            setActive(Ui.Panels.ControlsAcclerometer, true);
            setAlpha(Ui.Buttons.Accelerometer, 1);
            break;
        case ControlTypes::Buttons:
            engine().prefs().setInt(controlKey, 1);
            setActive(Ui.Panels.ControlsButtons, true);
            setAlpha(Ui.Buttons.Buttons, 1);
            break;
        case ControlTypes::Steering:
            engine().prefs().setInt(controlKey, 2);
            setActive(Ui.Panels.ControlsSteering, true);
            setAlpha(Ui.Buttons.SteeringWheel, 1);
            break;
        default:
            // An unknown scheme stores nothing; the stored choice is re-applied.
            break;
    }

    // Must come after the switch, because SaveControlState reads the preference back rather than
    // using its argument. Choosing Buttons stores 1, which is read as 1 and reaches the settings
    // as Buttons.
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncChangeControls(SaveControlState(controlsType));
}

// The stored preference decides and the argument is ignored. A missing key is created as 0, the
// accelerometer; an unexpected number such as 7 also counts as accelerometer but is not rewritten.
ControlTypes UiGamePlay::SaveControlState(ControlTypes /*ct*/) {
    eng::PrefStore& prefs = engine().prefs();
    if (!prefs.hasKey(controlKey)) {
        prefs.setInt(controlKey, 0);
        return ControlTypes::Accelerometer;
    }
    switch (prefs.getInt(controlKey)) {
        case 1: return ControlTypes::Buttons;
        case 2: return ControlTypes::Steering;
        default: return ControlTypes::Accelerometer;
    }
}

void UiGamePlay::ShowControlSelectionPnl() {
    // Flipped first, so the rest of the method works with the new state. From closed, false
    // becomes true: the panel moves to originalPositions[2] and the hide image appears.
    isControlSelectionOn = !isControlSelectionOn;
    setActive(Ui.Images.ShowControlSelection, false);
    setActive(Ui.Images.HideControlSelection, false);
    if (Ui.Panels.ControlSelection)
        engine()
            .tweens()
            .moveLocal(*Ui.Panels.ControlSelection, isControlSelectionOn ? originalPositions[2] : TargetControlsPosition,
                       0.5f)
            .ease(eng::Ease::InOutBounce);
    setActive(isControlSelectionOn ? Ui.Images.HideControlSelection : Ui.Images.ShowControlSelection, true);
}

// ---------------------------------------------------------------- pedals

void UiGamePlay::UiAccelerate(bool isOn) {
    if (AccelerationIndicator::Static) AccelerationIndicator::Static->isAccelerationPressed = isOn;
    if (!isOn) {
        // A single deduction at the release, scaled by the length of that frame: 0.25 * 0.04 =
        // 0.01 at 25 frames per second.
        CarController::isDoubleSpeed -= 0.25f * engine().time().deltaTime();
        // The indicator would only clear it in its next frame.
        AccelerationIndicator::isAccelerating = false;
    }
}

// UIControl::SetBrake writes the same flag, so the latest press or release from either source
// wins.
void UiGamePlay::UiBrakes(bool isOn) {
    // The speed counts only at the press.
    IsBrakesOn = isOn && CarController::actualSpeed > 2.01f;
}

// ---------------------------------------------------------------- level complete and tally

void UiGamePlay::FncLevelComplete() {
    setActive(Ui.Panels.GamePlay, false);
    setActive(Ui.Panels.Pause, false);
    setActive(Ui.Panels.LevelComplete, true);
    if (Ui.OtherUi.NewRecordSticker) {
        eng::Transform& sticker = Ui.OtherUi.NewRecordSticker->transform();
        // Multiplies the current scale, so a sticker at 1 waits at 5. The later tween aims at the
        // scale saved in onStart, so the enlarged value is not carried into the final size.
        sticker.setLocalScale(sticker.localScale() * 5.0f);
    }
    OnEnableLevelComplete();
}

// Built anew for each step from the scene's references, so no label set has to be kept between
// timed calls. A text the scene lacks gives an empty label.
TallySequence::Labels UiGamePlay::tallyLabels() const {
    const ClsTexts& t = Ui.Texts;
    TallySequence::Labels l;
    l.cash = t.TotalCashEarned;
    l.balance = t.MoneyInBank;
    l.score = t.ResultScore;
    l.distance = t.Distance;  // the head-up distance, copied to the result
    l.distanceShown = t.ResultDistance;
    l.distanceCash = t.RewardDistance;
    l.highSpeed = t.ResultHighSpeed;
    l.highSpeedCash = t.RewardHighSpeed;
    l.overtakes = t.ResultOverTakes;
    l.overtakesCash = t.RewardOverTakes;
    l.checkpoints = t.ResultCheckPoints;
    l.checkpointsCash = t.RewardCheckPoints;
    return l;
}

void UiGamePlay::OnEnableLevelComplete() {
    // The push of 4000 is in the buttons' local units. The balance key has to be the one
    // ChangeCashText passes, or the count-up would show a different balance from the one paid
    // into.
    TallySequence::Open(*this, tallyLabels(), kSteps, Ui.Buttons.Replay, Ui.Buttons.MainMenu, 4000, Prefs::MoneyInBank);
}

void UiGamePlay::StartDistanceCount() {
    // The callback runs only for a new record, so otherwise the sticker is not activated here.
    TallySequence::Distance(*this, tallyLabels(), kSteps, [this] {
        if (!Ui.OtherUi.NewRecordSticker) return;
        eng::GameObject& sticker = *Ui.OtherUi.NewRecordSticker;
        sticker.setActive(true);
        // Drops from five times its size.
        engine().tweens().scale(sticker, newRecardStickerOrgScale, 0.5f).ease(eng::Ease::OutQuad).delay(0.3f);
    });
}

void UiGamePlay::HighSpeed() { TallySequence::HighSpeed(*this, tallyLabels(), kSteps); }

void UiGamePlay::ShowOvertakes() { TallySequence::Overtakes(*this, tallyLabels(), kSteps); }

void UiGamePlay::ShowCheckpoints() {
    // The count-up goes on after this method returns, and a scene change may destroy the screen
    // meanwhile. The callbacks therefore hold a Ref and test it, where a bare this could dangle.
    eng::Ref<UiGamePlay> self(this);
    TallySequence::Checkpoints(
        *this, tallyLabels(), coins,
        [self](float v) {
            if (self) self->ChangeCashText(v);
        },
        [self] {
            // Called directly when the count ends, which is why kSteps has no entry for the
            // buttons.
            if (self) self->ShowButtons();
        });
}

void UiGamePlay::ChangeCashText(float newValue) {
    TallySequence::CashCounted(*this, tallyLabels(), newValue, Prefs::MoneyInBank);
}

void UiGamePlay::ShowButtons() {
    // Slots 0 and 1 hold the resting places saved in onStart; they are needed because Open has
    // moved both buttons away from them.
    TallySequence::Buttons(*this, Ui.Buttons.Replay, originalPositions[0], Ui.Buttons.MainMenu, originalPositions[1]);
}
