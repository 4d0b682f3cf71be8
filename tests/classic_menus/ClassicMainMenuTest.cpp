/*
 * Checks the first-run set-up, the main menu and the level selection through taps and stored
 * preferences. A test builds a ClassicScene, starts it with the main menu or the garage chosen,
 * acts on it, then reads the preferences, the menus' static fields and which screens are on.
 * Values that the start must already find are written through launch.prefs() before start(),
 * because scene.prefs() goes through an engine pointer that start() fills in.
 */
#include <gtest/gtest.h>

#include "ClassicTestSupport.h"
#include "data/HelperScript.h"
#include "platform/system/AppServices.h"

using classictest::ClassicScene;

TEST(ClassicFirstRun, SetUpOnceThenAgainKeepsStatsAndOwnership) {
    ClassicScene scene;
    // A non-zero count, so that the 0 after start() shows that the set-up cleared it.
    HelperScript::deathCount = 4;
    scene.start(false);
    EXPECT_EQ(HelperScript::deathCount, 0);
    struct Key {
        const char* key;
        int value;
    };
    // stored() answers -12345 for a missing key, so a 0 expected here proves that the key was
    // written and not merely absent.
    const Key firstRun[] = {
        {"InitialCarsSetupComplete", 1}, {"CanShowRatePopup", 1}, {"CashDoubler", 0}, {"highwayHighScore", 0},
        {"iscar0Purchased", 1}, {"car0Speed", 25}, {"car0Handling", 20}, {"car0Brakes", 15},
        {"iscar1Purchased", 0}, {"car1Speed", 30}, {"car2Brakes", 40}, {"car1UpgradedSpeed", 0},
        {"CarBColors/CarB_Orange", 1}, {"CarBColors/CarB_Red", 0}, {"CarC_WS_2", 1}, {"CarC_WS_6", 0},
    };
    for (const Key& k : firstRun) EXPECT_EQ(scene.stored(k.key), k.value) << k.key;
    EXPECT_EQ(scene.prefs().getString("Car2Color"), "CarC_Orange");
    EXPECT_EQ(scene.prefs().getString("car1Wheels"), "CarB_WS_2");
    EXPECT_TRUE(scene.prefs().hasKey("RatePopupDateTime"));

    // Progress, then only the set-up flag is lost: the set-up runs again.
    eng::PrefStore& p = scene.prefs();
    p.setInt("iscar1Purchased", 1);
    p.setInt("car1Speed", 60);
    p.setString("Car1Color", "CarB_Red");
    p.setInt("CarBColors/CarB_Red", 1);
    p.setInt("car1UpgradedSpeed", 3);
    p.setInt("CityHighScore", 900);
    p.deleteKey("InitialCarsSetupComplete");
    // With the flag gone the whole set-up runs again. Ownership (1) and the speed of 60 survive,
    // while the chosen paint, the owned red paint, the upgrade count and the high score go back to
    // their first-run values.
    scene.menu->SetupAllCarsForTheFirstTime();
    EXPECT_EQ(scene.stored("iscar1Purchased"), 1);
    EXPECT_EQ(scene.stored("car1Speed"), 60);
    EXPECT_EQ(p.getString("Car1Color"), "CarB_Orange");
    EXPECT_EQ(scene.stored("CarBColors/CarB_Red"), 0);
    EXPECT_EQ(scene.stored("car1UpgradedSpeed"), 0);
    EXPECT_EQ(scene.stored("CityHighScore"), 0);
    EXPECT_EQ(scene.stored("InitialCarsSetupComplete"), 1);
}

TEST(ClassicFirstRun, StartFitsTheFirstSixCarsAndShowsThePaintedSelection) {
    ClassicScene scene;
    scene.engine = scene.launch.engine.get();
    // Marks the set-up as done. Without it the first-run set-up would put Car1Color back to
    // CarB_Orange and the stored choices below would be lost.
    scene.launch.prefs().setInt("InitialCarsSetupComplete", 1);
    scene.launch.prefs().setInt("selectedCarIndex", 1);
    scene.launch.prefs().setString("Car1Color", "CarB_Pink");
    scene.launch.prefs().setString("car0Wheels", "CarA_WS_3");
    scene.launch.prefs().setString("car1Wheels", "CarB_WS_5");
    scene.launch.prefs().setString("car2Wheels", "CarC_WS_1");
    scene.start(false);
    EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[0]->name(), "CarA_WS_3(Clone)");
    EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[1]->name(), "CarB_WS_5(Clone)");
    // Car 1 is the selected car, yet this field is expected to hold car 2's set, so it can't be
    // read as the wheels of the car on show.
    EXPECT_EQ(MainMenu::selectedCarWheels->name(), "CarC_WS_1(Clone)");
    EXPECT_TRUE(scene.models[1]->activeSelf());
    EXPECT_FALSE(scene.models[0]->activeSelf());
    // The scene builds this body with CarB_Orange in slot 0, so Pink shows that the stored paint
    // was applied at the start.
    EXPECT_EQ(scene.bodies[1]->sharedMaterials()[0]->name, "CarB_Pink");
}

TEST(ClassicMainMenu, ButtonsOpenTheGarageTheLinksAndQuit) {
    ClassicScene scene;
    scene.start(false);
    std::vector<std::string> opened;
    // Collects the last argument of each open request and reports success, so the test can count
    // the requests without opening anything.
    scene.engine->app().setUrlOpener([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    scene.tap("more");
    scene.tap("RateUs");
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(scene.engine->app().quitRequested());
    scene.tap("Quit");
    EXPECT_TRUE(scene.engine->app().quitRequested());
    // A quit request only raises a flag here. The engine still runs frames, so Play can be tapped
    // afterwards.
    scene.tap("Play");
    EXPECT_TRUE(scene.garageObj->activeSelf());
    EXPECT_FALSE(scene.menuObj->activeSelf());
}

TEST(ClassicLevelSelection, LevelButtonsHandTheSceneToTheSpinner) {
    struct Case {
        const char* button;
        const char* level;
    };
    // The button's name and the level's name are compared separately because their case can
    // differ: city gives City and japan gives Japan, while highway stays as it is.
    for (const Case& c : {Case{"highway", "highway"}, Case{"city", "City"}, Case{"Desert", "Desert"},
                          Case{"japan", "Japan"}, Case{"Snow", "Snow"}}) {
        // Each case needs a new scene, since a level tap leaves the level screen off and the
        // spinner on.
        ClassicScene scene;
        scene.start(true);
        scene.garageObj->setActive(false);
        scene.levelObj->setActive(true);
        scene.engine->frame(classictest::kFrame);
        scene.tap(c.button);
        EXPECT_EQ(levelSelection::levelName, c.level);
        EXPECT_TRUE(levelSelection::classicRun);
        EXPECT_TRUE(scene.spinner->activeSelf()) << c.button;
        EXPECT_FALSE(scene.levelObj->activeSelf()) << c.button;
    }
}

TEST(ClassicLevelSelection, BackReturnsToTheGarageAndOtherNamesDoNothing) {
    ClassicScene scene;
    scene.start(true);
    scene.garageObj->setActive(false);
    scene.levelObj->setActive(true);
    // dayLight has a collider on the level screen like the other buttons, so the tap has something
    // to land on, but its name starts no level and the screen must stay.
    scene.tap("dayLight");
    EXPECT_TRUE(scene.levelObj->activeSelf());
    EXPECT_EQ(levelSelection::levelName, "");
    // This key means the level selection's own button, which was registered after the garage's and
    // replaced it in the map.
    scene.tap("back");
    EXPECT_FALSE(scene.levelObj->activeSelf());
    EXPECT_TRUE(scene.garageObj->activeSelf());
    EXPECT_FALSE(scene.spinner->activeSelf());
}

TEST(ClassicFirstRun, StatsSavedByTheCatalogueFirstStillLeaveCarZeroOwned) {
    ClassicScene scene;
    scene.launch.prefs().setInt("car0Speed", 25);  // as the catalogue saves it
    // 40 differs from the 30 that a first run writes for car 1, so the check below can tell a kept
    // value from a rewritten one. Car 2 has nothing stored and gets its first-run 55.
    scene.launch.prefs().setInt("car1Speed", 40);
    scene.start(false);
    EXPECT_EQ(scene.stored("iscar0Purchased"), 1);
    EXPECT_EQ(scene.stored("iscar1Purchased"), 0);
    EXPECT_EQ(scene.stored("car1Speed"), 40) << "stats the catalogue stored stay";
    EXPECT_EQ(scene.stored("car2Speed"), 55);
}
