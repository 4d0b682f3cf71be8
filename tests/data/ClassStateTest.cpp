/*
 * Checks that class-wide state is registered with ClassStateRegistry and that resetAll puts it
 * back to its start values. The fixture builds a table with one row for each class, holding its
 * name, a change to its state and a test for the start values. One test compares the row names
 * with the registered names; the other changes, resets and tests each row in turn. The two work
 * together: a newly registered class without a row fails the first test, which keeps the second
 * complete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "classic_menus/MouseDrag.h"
#include "classic_menus/ShowroomPlatformRotate.h"
#include "classic_menus/buyPopUP.h"
#include "classic_menus/carSelection.h"
#include "classic_menus/levelSelection.h"
#include "classic_menus/menuCarWheels.h"
#include "data/HelperScript.h"
#include "data/MainManager.h"
#include "data/SO_Colors.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "data/TotalCoins.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "menu_screens/UiMainMenu.h"
#include "menu_screens/UiManager.h"
#include "menu_screens/UiVehicleSelection.h"
#include "platform/engine/Engine.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UIControl.h"
#include "run_ui/UiGamePlay.h"
#include "sound/AudioManager.h"
#include "sound/SO_AudioManager.h"
#include "shell/LightmapStore.h"
#include "shell/SceneLoader.h"
#include "shell/TamberAdScripts/SceneLoader.h"
#include "sound/SoundController.h"
#include "support/TempDir.h"

namespace {

// A scene-instance class's known instance, parked on an inactive object: only
// the remembered handle still returns it, a fresh lookup cannot find it.
template <class T>
T* parkedInstance() {
    // The instance is dereferenced at once, so Instance() has to return one here. After a reset
    // has dropped the handle, the next Instance() call must give something other than this
    // pointer, and the rows compare for exactly that.
    T* known = T::Instance();
    known->gameObject().setActive(false);
    return known;
}

// Every class with class-wide state: a change away from its start values, and
// whether the state is back at them.
struct Row {
    // Has to equal the registered name exactly, with its namespace where there is one: SceneLoader
    // and TamberAdScripts::SceneLoader are separate rows.
    const char* name;
    // Must leave atStart false, or the reset would have nothing to undo. For scene-instance
    // classes, running it is also what gets them registered.
    std::function<void()> change;
    // May call Instance() or Load() itself, so after a reset it can be the first use that looks
    // the object up or loads it again.
    std::function<bool()> atStart;
};

struct ClassState : ::testing::Test {
    // Members are destroyed in reverse order, so the engine goes before the directory it reads
    // from. holder is declared after the engine because the engine creates it.
    testsupport::TempDir dir{"class-state-test"};
    eng::Engine engine;
    eng::GameObject& holder = engine.createObject("Holder");
    // Filled in by the change functions and then only compared with what Instance() returns; they
    // are not followed after a reset.
    MainManager* parkedMain = nullptr;
    AudioManager* parkedAudio = nullptr;
    UiManager* parkedUi = nullptr;
    SceneLoader* parkedLoader = nullptr;

    // Statics outlive a single test, so state left by earlier tests in the same process is cleared
    // before the rows are used.
    ClassState() {
        eng::ClassStateRegistry::resetAll();
        // The shipped assets, and a sound asset (none is shipped).
        std::ofstream(dir.path + "/SO_AudioManager.json") << R"({"type": "SO_AudioManager"})";
        // The stream above is a temporary that is closed at the end of its statement, so the sound
        // asset is complete before the engine can read it. The temporary directory is added to the
        // default ones, not put in their place, because the other asset classes load from those.
        std::vector<std::string> dirs = eng::Resources::defaultDataDirectories();
        dirs.push_back(dir.path);
        engine.resources().setDataDirectories(dirs);
    }
    // This body runs before the members are destroyed, so static handles to components on holder
    // are dropped while the engine and its objects still exist.
    ~ClassState() override { eng::ClassStateRegistry::resetAll(); }

    // Many functions in the table capture the fixture, so the rows must not outlive it. They are
    // built anew on each call, but the parked pointers live in the fixture and are shared.
    std::vector<Row> rows() {
        // Start values are not all zero or empty: cameraMode returns to 2, checkpointOffset to
        // 2.0, isDoubleSpeed to 1.0 and testDisplay to "0", so a reset that merely zeroed the
        // fields would fail. Asset classes are compared with freshly obtained values, such as
        // SfxVolume at 1.0. For menuCarWheels the slot count has to survive the reset while slot 3
        // becomes null; the size is tested before the slot is read.
        return {
            {"HelperScript", [] { HelperScript::deathCount = 3, HelperScript::levelName = "x"; },
             [] { return HelperScript::deathCount == 0 && HelperScript::levelName.empty(); }},
            {"TotalCoins", [this] { TotalCoins::staticInstance = &holder.addComponent<TotalCoins>(); },
             [] { return !TotalCoins::staticInstance; }},
            {"MainManager", [this] { parkedMain = parkedInstance<MainManager>(); },
             [this] { return MainManager::Instance() != parkedMain; }},
            {"SO_MainManager", [] { SO_MainManager::Instance()->SfxVolume = 0.25f; },
             [] { return SO_MainManager::Instance()->SfxVolume == 1.0f; }},
            {"SO_PlayerVehicles", [] { SO_PlayerVehicles::Instance()->CurVehicleId = 3; },
             [] { return SO_PlayerVehicles::Instance()->CurVehicleId == 0; }},
            {"SO_Colors", [] { SO_Colors::Instance()->CurColorId = 2; },
             [] { return SO_Colors::Instance()->CurColorId == 0; }},
            {"SO_Wheels", [] { SO_Wheels::Instance()->CurWheelsId = 2; },
             [] { return SO_Wheels::Instance()->CurWheelsId == 0; }},
            {"GamePlayController",
             [] { GamePlayController::totalCash = 9, GamePlayController::checkpointOffset = 6,
                  GamePlayController::LanesForLaneChange = {1, 2}; },
             [] { return GamePlayController::totalCash == 0 && GamePlayController::checkpointOffset == 2.0 &&
                         GamePlayController::LanesForLaneChange.empty(); }},
            {"CarController",
             [] { CarController::isDoubleSpeed = 3, CarController::testDisplay = "42", CarController::hasCrashed = true,
                  CarController::carName = "BMW"; },
             [] { return CarController::isDoubleSpeed == 1.0f && CarController::testDisplay == "0" &&
                         !CarController::hasCrashed && CarController::carName.empty(); }},
            {"AccelerationIndicator", [] { AccelerationIndicator::isAccelerating = true; },
             [] { return !AccelerationIndicator::isAccelerating; }},
            {"carCamera", [] { carCamera::cameraMode = 1, carCamera::cameraChanged = true; },
             [] { return carCamera::cameraMode == 2 && !carCamera::cameraChanged; }},
            {"UiGamePlay", [] { UiGamePlay::IsBrakesOn = true; }, [] { return !UiGamePlay::IsBrakesOn; }},
            {"SoundController", [this] { SoundController::Static = &holder.addComponent<SoundController>(); },
             [] { return !SoundController::Static; }},
            {"AudioManager", [this] { parkedAudio = parkedInstance<AudioManager>(); },
             [this] { return AudioManager::Instance() != parkedAudio; }},
            {"SO_AudioManager",
             [this] { SO_AudioManager::Load(engine.resources(), "SO_AudioManager")->RpmPitchDivisionFactor = 5; },
             [this] { return SO_AudioManager::Load(engine.resources(), "SO_AudioManager")->RpmPitchDivisionFactor == 0; }},
            {"carSelection",
             [] {
                 carSelection::carTransformName = "BMW";
                 carSelection::carIndex = 3;
                 carSelection::canRenderGUI = true;
             },
             [] {
                 // All four fields must be at their start, including wheelSetName, which the
                 // change above leaves alone.
                 return carSelection::carTransformName.empty() && carSelection::carIndex == 0 &&
                        !carSelection::canRenderGUI && carSelection::wheelSetName.empty();
             }},
            {"levelSelection",
             [] {
                 levelSelection::levelName = "City";
                 levelSelection::classicRun = true;
                 levelSelection::panelCarIndex = 4;
             },
             [] {
                 // The start index is -1, not 0, so a reset to zero would not be enough.
                 return levelSelection::levelName.empty() && !levelSelection::classicRun &&
                        levelSelection::panelCarIndex == -1;
             }},
            {"buyPopUP",
             [] {
                 buyPopUP::transactionCost = 2000;
                 buyPopUP::transactionType = buyPopUP::PaintTransaction;
                 buyPopUP::wheelButtonName = "button_WS_2";
             },
             [] {
                 // The transaction type starts empty, which makes it differ from PaintTransaction,
                 // the value set above.
                 return buyPopUP::transactionCost == 0 && buyPopUP::transactionType.empty() &&
                        buyPopUP::wheelButtonName.empty();
             }},
            {"MouseDrag",
             [] {
                 MouseDrag::isDrag = true;
                 MouseDrag::isMousePressed = true;
             },
             [] { return !MouseDrag::isDrag && !MouseDrag::isMousePressed; }},
            {"UiVehicleSelection",
             [] {
                 UiVehicleSelection::carIndex = 2;
                 UiVehicleSelection::carTransformName = "GT";
             },
             [] { return UiVehicleSelection::carIndex == 0 && UiVehicleSelection::carTransformName.empty(); }},
            {"UIControl", [] { UIControl::isBrakesOn = true; }, [] { return !UIControl::isBrakesOn; }},
            {"ShowroomPlatformRotate",
             [] { ShowroomPlatformRotate::goDown = true, ShowroomPlatformRotate::NextOrPrevious = "Next"; },
             [] { return !ShowroomPlatformRotate::goDown && ShowroomPlatformRotate::NextOrPrevious.empty(); }},
            {"menuCarWheels", [this] { *menuCarWheels::slot(3) = &holder; },
             [] { return menuCarWheels::eachCarCurrentWheels.size() == menuCarWheels::carSlots && !*menuCarWheels::slot(3); }},
            {"UiMainMenu", [] { UiMainMenu::carIndex = 4, UiMainMenu::transactionCost = 500; },
             [] { return UiMainMenu::carIndex == 0 && UiMainMenu::transactionCost == 0; }},
            {"UiManager", [this] { parkedUi = parkedInstance<UiManager>(); },
             [this] { return UiManager::Instance() != parkedUi; }},
            {"SceneLoader", [this] { parkedLoader = parkedInstance<SceneLoader>(); },
             [this] { return SceneLoader::Instance() != parkedLoader; }},
            {"TamberAdScripts::SceneLoader",
             [this] { TamberAdScripts::SceneLoader::instance = &holder.addComponent<TamberAdScripts::SceneLoader>(); },
             [] { return !TamberAdScripts::SceneLoader::instance; }},
            {"LightmapStore", [] { LightmapStore::lightmaps = {"Lightmap-0"}; },
             [] { return LightmapStore::lightmaps.empty(); }},
        };
    }
};

TEST_F(ClassState, EveryClassWithClassWideStateIsRegisteredOnce) {
    // Scene-instance classes register on their first use.
    std::vector<std::string> expected;
    // Every change runs before the names are read; without this, scene-instance classes not yet
    // used would be absent from the registry.
    for (const Row& row : rows()) {
        row.change();
        expected.push_back(row.name);
    }
    std::vector<std::string> registered;
    // The filter goes by the text alone, so any registered class with "Probe" in its name is left
    // out of the comparison.
    for (const std::string& name : eng::ClassStateRegistry::names())
        if (name.find("Probe") == std::string::npos) registered.push_back(name);  // other tests' own classes
    // Registration order depends on which class is used first, so both lists are sorted. They stay
    // vectors because a set would hide a class registered twice.
    std::sort(expected.begin(), expected.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, expected);
}

TEST_F(ClassState, ResetAllRestoresTheStartValuesOfEveryRegisteredClass) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        row.change();
        // Without this check, a change that did nothing would pass the test below unnoticed. For a
        // parked instance it also shows that the remembered handle still returns the inactive
        // object before the reset.
        EXPECT_FALSE(row.atStart()) << "the change should show";
        // Resets all classes, not just the one in this row, so the next row does not start with
        // this row's change.
        eng::ClassStateRegistry::resetAll();
        EXPECT_TRUE(row.atStart());
    }
}

}  // namespace
