/*
 * Builds the panel in-run screen in code, on a real engine, for tests to drive frame by frame.
 * RunScene's constructor clears the static class state and registers three scenes; open() then
 * loads "highway", whose builder creates the start probe, the indicator, the sound hub and the UI,
 * and wires the panels, buttons and texts into UiGamePlay. Tests advance with frames() or
 * runUntil() and read the member pointers, the probe's counters and played(). The pointers are
 * null until open() has run.
 */
#pragma once
#include "support/TempDir.h"
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/SO_MainManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run_ui/UiGamePlay.h"
#include "sound/AudioManager.h"
#include "sound/SoundController.h"

namespace runui {

constexpr double kFrame = 1.0 / 60;

// Static fields such as CarController::actualSpeed outlive an Engine, so tests call this both
// before building their objects and when they finish with them.
inline void resetStatics() {
    eng::ClassStateRegistry::resetAll();
}

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("run-ui-test") {}
    std::string prefsFile() const { return path + "/prefs/overtake.db"; }
};

// Stands in for the run controller on "GameController": counts the start message.
struct StartProbe : eng::Component {
    int starts = 0;
    // Stays -1 until the message arrives; with repeats it holds the time of the latest one,
    // counted from the level load and not from the engine's start.
    double startedAt = -1;
    StartProbe() {
        expose("OnGameStart", [this] {
            ++starts;
            startedAt = engine().time().timeSinceLevelLoad();
        });
    }
};

// A clip long enough that its one-shots stay listed on the source for the test.
inline eng::AudioClipPtr longClip(const std::string& name) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = 100;
    // 10,000 silent samples at 100 per second make 100 seconds on one channel.
    clip->samples.assign(100 * 100, 0.0f);
    return clip;
}

// The panel in-run screen of a driving scene, built by the scene "highway"
// (build index 2, after "Splash" and "mainMenu"), with the sound hub, the
// accelerate indicator and a stand-in run controller. A reload rebuilds it
// and re-points every member.
struct RunScene {
    // Declared first, so it is constructed before the members below and destroyed after them.
    eng::Engine engine;
    std::vector<std::string> loads;  // scenes built, in order

    UiGamePlay* ui = nullptr;
    eng::GameObject* root = nullptr;
    eng::GameObject* gamePlay = nullptr;
    eng::GameObject* pause = nullptr;
    eng::GameObject* levelComplete = nullptr;
    eng::GameObject* controlSelection = nullptr;
    eng::GameObject* tutorial = nullptr;
    eng::GameObject* controlsAccelerometer = nullptr;
    eng::GameObject* controlsButtons = nullptr;
    eng::GameObject* controlsSteering = nullptr;
    eng::GameObject* replay = nullptr;
    eng::GameObject* mainMenu = nullptr;
    eng::GameObject* showImage = nullptr;
    eng::GameObject* hideImage = nullptr;
    eng::GameObject* sticker = nullptr;
    eng::CanvasGroup* chooseAccelerometer = nullptr;
    eng::CanvasGroup* chooseButtons = nullptr;
    eng::CanvasGroup* chooseSteering = nullptr;
    StartProbe* starter = nullptr;
    AccelerationIndicator* indicator = nullptr;
    SoundController* sound = nullptr;
    eng::AudioSource* generic = nullptr;
    eng::AudioSource* boost = nullptr;
    eng::GameObject* bgSounds = nullptr;
    // Made once per RunScene and reused by each build, so played() can compare clips by pointer
    // even after a reload.
    eng::AudioClipPtr click = longClip("click"), crash = longClip("crash"), coin = longClip("coin"),
                      coin2 = longClip("coin2"), slider = longClip("slider");

    // Home positions and scales the scene gives.
    const eng::Vec3 replayHome{300, -200, 0};
    const eng::Vec3 mainMenuHome{-300, -200, 0};
    const eng::Vec3 selectionOpen{0, 100, 0};
    const eng::Vec3 selectionClosed{0, -400, 0};
    const eng::Vec3 stickerScale{0.9f, 0.9f, 1};

    // prefsFile: an SQLite store for this engine (in memory when empty).
    explicit RunScene(const std::string& prefsFile = "") {
        resetStatics();
        // The store goes in before any scene is built, so the level's components find it in place
        // when they read their settings.
        if (!prefsFile.empty()) engine.setPrefs(eng::SqlitePrefStore::open(prefsFile, engine.log()));
        // Registration order gives the build indices 0, 1 and 2; the two empty scenes put
        // "highway" at 2. Callbacks below capture this, so a RunScene must stay where it was
        // constructed.
        engine.scenes().add("Splash", [](eng::Engine&) {});
        engine.scenes().add("mainMenu", [](eng::Engine&) {});
        engine.scenes().add("highway", [this](eng::Engine&) { build(); });
        engine.scenes().onLoaded([this](const std::string& name, int) { loads.push_back(name); });
    }
    ~RunScene() { resetStatics(); }

    // Builds the level; nothing has started until the first frame.
    void open() { engine.loadSceneNow("highway"); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Frames until `seconds` of game time have passed since `from`.
    void runUntil(double from, double seconds) {
        while (engine.time().time() < from + seconds - 1e-9) engine.frame(kFrame);
    }
    // Counts the plays of this very clip still listed on the generic source, so a one-shot that
    // has left the list no longer counts. Sounds on the boost source are not included, and before
    // open() the result is 0.
    int played(const eng::AudioClipPtr& clip) const {
        int n = 0;
        if (generic)
            for (const auto& s : generic->oneShots())
                if (s.clip == clip) ++n;
        return n;
    }
    eng::GameObject& named(const std::string& name) {
        eng::GameObject& o = engine.createObject(name, root);
        box(o);
        return o;
    }
    // Both anchors sit at the parent's centre, so the size delta is the whole size: 100 x 100
    // whatever the parent measures.
    static eng::RectTransform& box(eng::GameObject& o) {
        auto& rt = o.addComponent<eng::RectTransform>();
        rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.setSizeDelta({100, 100});
        return rt;
    }

private:
    // With no parent given it falls back to root, so build() has to create root before its first
    // panel.
    eng::GameObject& panel(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = engine.createObject(name, parent ? parent : root);
        box(o);
        return o;
    }

    // Runs on each load of the level. Starting states such as inactive panels and home positions
    // are set here because the components start in the first frame after it and should find them
    // in place.
    void build() {
        eng::GameObject& controller = engine.createObject("GameController");
        starter = &controller.addComponent<StartProbe>();

        eng::GameObject& indicatorObj = engine.createObject("AccelerationIndicator");
        indicator = &indicatorObj.addComponent<AccelerationIndicator>();

        eng::GameObject& soundObj = engine.createObject("SoundController");
        // Two sources share this object, so they are told apart by pointer: each is assigned to
        // its own SoundController field below.
        boost = &soundObj.addComponent<eng::AudioSource>();
        generic = &soundObj.addComponent<eng::AudioSource>();
        sound = &soundObj.addComponent<SoundController>();
        sound->boostAudioControl = boost;
        sound->genericAudioSource = generic;
        sound->buttonsClickSound = click;
        sound->CarCrashSound = crash;
        sound->coinHitSound = coin;
        sound->coinHitSound2 = coin2;
        sound->Slider = slider;
        bgSounds = &engine.createObject("BgSounds");
        sound->BgSoundsObj = bgSounds;

        root = &engine.createObject("GamePlayUi");
        root->addComponent<eng::Canvas>();
        ui = &root->addComponent<UiGamePlay>();
        // A reference into the component, so the assignments through r below fill UiGamePlay
        // itself and not a copy.
        UiGamePlay::ClsUi& r = ui->Ui;

        gamePlay = &panel("GamePlay");
        pause = &panel("Pause");
        // Pause and LevelComplete start hidden, as for a run in play, while the control selection
        // starts in its open position.
        pause->setActive(false);
        levelComplete = &panel("LevelComplete");
        levelComplete->setActive(false);
        controlSelection = &panel("ControlSelection");
        controlSelection->transform().setLocalPosition(selectionOpen);
        tutorial = &panel("Tutorial");
        controlsAccelerometer = &panel("ControlsAcclerometer", gamePlay);
        controlsButtons = &panel("ControlsButtons", gamePlay);
        controlsSteering = &panel("ControlsSteering", gamePlay);
        r.Panels.GamePlay = gamePlay;
        r.Panels.Pause = pause;
        r.Panels.LevelComplete = levelComplete;
        r.Panels.ControlSelection = controlSelection;
        r.Panels.Tutorial = tutorial;
        r.Panels.ControlsAcclerometer = controlsAccelerometer;
        r.Panels.ControlsButtons = controlsButtons;
        r.Panels.ControlsSteering = controlsSteering;
        r.Panels.HighSpeed = &panel("HighSpeed", gamePlay);
        r.Panels.ComboOvertakes = &panel("ComboOvertakes", gamePlay);

        replay = &panel("Btn_Replay", levelComplete);
        replay->transform().setLocalPosition(replayHome);
        mainMenu = &panel("Btn_MainMenu", levelComplete);
        mainMenu->transform().setLocalPosition(mainMenuHome);
        r.Buttons.Replay = replay;
        r.Buttons.MainMenu = mainMenu;
        chooseAccelerometer = &panel("Btn_Accelerometer", controlSelection).addComponent<eng::CanvasGroup>();
        chooseButtons = &panel("Btn_Buttons", controlSelection).addComponent<eng::CanvasGroup>();
        chooseSteering = &panel("Btn_SteeringWheel", controlSelection).addComponent<eng::CanvasGroup>();
        r.Buttons.Accelerometer = chooseAccelerometer;
        r.Buttons.Buttons = chooseButtons;
        r.Buttons.SteeringWheel = chooseSteering;

        showImage = &panel("ShowControlSelection", gamePlay);
        hideImage = &panel("HideControlSelection", gamePlay);
        hideImage->setActive(false);
        r.Images.ShowControlSelection = showImage;
        r.Images.HideControlSelection = hideImage;

        sticker = &panel("NewRecordSticker", levelComplete);
        sticker->transform().setLocalScale(stickerScale);
        sticker->setActive(false);
        r.OtherUi.NewRecordSticker = sticker;

        // Order matters: the loop puts the first five, Speed to OverTakes, under GamePlay and the
        // other eleven under LevelComplete. The index also names the object, so MoneyInBank is
        // "Text5" on the result panel.
        eng::Ref<eng::Text>* slots[] = {
            &r.Texts.Speed,           &r.Texts.Distance,        &r.Texts.HighSpeed,       &r.Texts.GamePlayScore,
            &r.Texts.OverTakes,       &r.Texts.MoneyInBank,     &r.Texts.ResultScore,     &r.Texts.ResultDistance,
            &r.Texts.ResultHighSpeed, &r.Texts.ResultOverTakes, &r.Texts.ResultCheckPoints, &r.Texts.RewardDistance,
            &r.Texts.RewardHighSpeed, &r.Texts.RewardOverTakes, &r.Texts.RewardCheckPoints, &r.Texts.TotalCashEarned,
        };
        for (std::size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i) {
            eng::GameObject& o = panel("Text" + std::to_string(i), i < 5 ? gamePlay : levelComplete);
            auto& t = o.addComponent<eng::Text>();
            *slots[i] = &t;
        }

        // The closed position lies 500 units below selectionOpen, where build() has placed the
        // panel, so the two states are easy to tell apart.
        ui->TargetControlsPosition = selectionClosed;
    }
};

}  // namespace runui
