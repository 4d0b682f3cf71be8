#pragma once
#include <array>
#include <string>

#include "data/ControlTypes.h"
#include "data/Prefs.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "run_ui/TallySequence.h"

namespace eng {
class CanvasGroup;
class Text;
class Transform;
}  // namespace eng

class CarController;

// Controller of the panel in-run screen, on the root of the in-run interface
// of every driving scene. Handles the in-run buttons, the tutorial that starts
// the run 3 s after the scene starts, the steering-scheme choice, the on-screen
// pedals (turned into the flags the car, the traffic and the camera read) and
// the end-of-run tally on the level-complete panel.
class UiGamePlay : public eng::Component {
public:
    // True while the brake control is held and the car was faster than 2.01
    // when it was pressed. False at program start; survives scene reloads.
    static bool IsBrakesOn;

    // ------------------------------------------------------------ scene references
    // Plain groups filled by the scene; no behaviour.

    struct ClsPanels {
        eng::Ref<eng::GameObject> GamePlay;        // driving-screen HUD
        eng::Ref<eng::GameObject> Pause;
        eng::Ref<eng::GameObject> LevelComplete;
        eng::Ref<eng::GameObject> ControlSelection;
        eng::Ref<eng::GameObject> HighSpeed;
        eng::Ref<eng::GameObject> ComboOvertakes;
        eng::Ref<eng::GameObject> Tutorial;
        // The on-screen controls of each steering scheme.
        eng::Ref<eng::GameObject> ControlsAcclerometer;
        eng::Ref<eng::GameObject> ControlsButtons;
        eng::Ref<eng::GameObject> ControlsSteering;
    };
    struct ClsButtons {
        // On the level-complete panel.
        eng::Ref<eng::GameObject> MainMenu;
        eng::Ref<eng::GameObject> Replay;
        // The three scheme-choice buttons (opacity groups).
        eng::Ref<eng::CanvasGroup> Accelerometer;
        eng::Ref<eng::CanvasGroup> Buttons;
        eng::Ref<eng::CanvasGroup> SteeringWheel;
    };
    struct ClsImages {
        eng::Ref<eng::GameObject> ShowControlSelection;  // shown while the selection panel is closed
        eng::Ref<eng::GameObject> HideControlSelection;  // shown while it is open
    };
    struct ClsSliders {};
    struct ClsTexts {
        // HUD, written by the run controller.
        eng::Ref<eng::Text> Speed;
        eng::Ref<eng::Text> Distance;
        eng::Ref<eng::Text> HighSpeed;
        eng::Ref<eng::Text> GamePlayScore;
        eng::Ref<eng::Text> OverTakes;
        // Level-complete panel, written by the tally.
        eng::Ref<eng::Text> MoneyInBank;
        eng::Ref<eng::Text> ResultScore;
        eng::Ref<eng::Text> ResultDistance;
        eng::Ref<eng::Text> ResultHighSpeed;
        eng::Ref<eng::Text> ResultOverTakes;
        eng::Ref<eng::Text> ResultCheckPoints;
        eng::Ref<eng::Text> RewardDistance;
        eng::Ref<eng::Text> RewardHighSpeed;
        eng::Ref<eng::Text> RewardOverTakes;
        eng::Ref<eng::Text> RewardCheckPoints;
        eng::Ref<eng::Text> TotalCashEarned;
    };
    struct ClsOtherUi {
        eng::Ref<eng::GameObject> PriceTag;  // not used in a run
        eng::Ref<eng::GameObject> NewRecordSticker;
    };
    struct ClsUi {
        ClsPanels Panels;
        ClsButtons Buttons;
        ClsImages Images;
        ClsSliders Sliders;
        ClsTexts Texts;
        ClsOtherUi OtherUi;
    };

    // ------------------------------------------------------------ fields (declaration order)

    ClsUi Ui;
    // Preference key of the in-run control choice.
    std::string controlKey = Prefs::playerControl;
    // Local position of the control-selection panel when it is closed (scene value).
    eng::Vec3 TargetControlsPosition{0, 0, 0};
    bool isControlSelectionOn = false;
    // Filled once before the first frame: [0] replay button, [1] main-menu
    // button, [2] control-selection panel (local positions).
    std::array<eng::Vec3, 3> originalPositions{};
    // Local scale of the new-record sticker, recorded before the first frame.
    eng::Vec3 newRecardStickerOrgScale{1, 1, 1};
    // Start of the cash count-up; nothing assigns it.
    float coins = 0;

    UiGamePlay();

    // The scene's player car, looked up on first use and cached.
    CarController* carControllerScript();

    // ------------------------------------------------------------ operations

    // A press routed to the in-run screen; dispatches on the button's object name.
    void FncBtnPress(eng::Transform& t);
    // Press (true) and release (false) of the on-screen accelerator.
    void UiAccelerate(bool isOn);
    // Press (true) and release (false) of the on-screen brake.
    void UiBrakes(bool isOn);
    // Called by the player car when it crashes: opens the level-complete
    // panel and plays the tally.
    void FncLevelComplete();

    void onStart() override;

    static void ResetStatics();

    // Makes `controlsType` the in-run steering scheme (also used by the desktop keyboard).
    void UiChangeControls(ControlTypes controlsType);

private:
    eng::Ref<CarController> _carControllerScript;

    void ShowControlSelectionPnl();
    ControlTypes SaveControlState(ControlTypes ct);

    void OnEnableTutorial();
    void StartTutorial();
    eng::Routine DelayHideTutorial();
    void OnDisableTutorial();

    // The tally (TallySequence), one step per timed call.
    TallySequence::Labels tallyLabels() const;
    void OnEnableLevelComplete();
    void StartDistanceCount();
    void HighSpeed();
    void ShowOvertakes();
    void ShowCheckpoints();
    void ChangeCashText(float newValue);
    void ShowButtons();

    // Scene change by name (to be routed through the name-based loader).
    void loadScene(const std::string& sceneName);
};
