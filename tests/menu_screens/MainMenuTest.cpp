/*
 * Drives the panel main menu through its handlers on a real preference store and checks the
 * panels, texts, saved keys and balance that follow. A test writes the preferences the menu should
 * find, then calls start(balance), which builds the scene and runs one frame. One press prepares a
 * purchase and confirm() settles it, so the pending item and cost in between belong to the
 * behaviour under test. Where storage matters, a second SqlitePrefStore is opened on the same
 * path, so the check reads what has reached the file and not what the running engine holds.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "data/SO_MainManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/system/AppServices.h"

using menutest::MenuScene;
using Item = UiMainMenu::ItemTypes;
using Upgrade = UiMainMenu::UpgradeTypes;

namespace {

// gtest makes a new fixture object for each test, so each one gets its own launch and cleared
// statics from MenuScene's constructor.
struct MainMenu : ::testing::Test, MenuScene {};

TEST_F(MainMenu, StartShowsTheSelectedCarTheBalanceAndTheStoredSettings) {
    // These are written before start() because the menu takes up the stored settings as it starts.
    // The first three differ from the asset (ControlType 0, QualityLevel 2, SfxVolume 1.0), so a
    // pass shows that the store wins over the asset.
    launch.prefs().setInt("ControllerType", 2);
    launch.prefs().setInt("QualityLevel", 1);
    launch.prefs().setFloat("SfxVolume", 0.0f);
    launch.prefs().setFloat("MusicVolume", 0.4f);
    start(1234);
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_EQ(ui->Texts.MoneyInBank->text(), "1234");
    // The chosen button of a group has alpha 1 and the others 0.5. Control type 2 lights
    // SteeringWheel and quality 1 lights Medium.
    EXPECT_FLOAT_EQ(ui->Buttons.SteeringWheel->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->Buttons.Accelerometer->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(ui->Buttons.Medium->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->Buttons.High->alpha(), 0.5f);
    EXPECT_EQ(engine->app().qualityLevel(), 1);
    EXPECT_FALSE(ui->Toggles.Sfx->isOn());
    EXPECT_TRUE(ui->Toggles.Music->isOn());
    // A toggle knows only on and off. Had showing it run UiChangeMusicSettings, the volume would
    // now be 1.0, the value that handler sets for an on toggle.
    EXPECT_FLOAT_EQ(SO_MainManager::Instance()->MusicVolume, 0.4f) << "showing a level does not change it";
}

TEST_F(MainMenu, BalanceEqualToThePriceOffersThePurchase) {
    struct Case {
        int balance;
        bool offered;
    };
    // Beta costs 5000, so the cases lie one below, on and one above the price: having exactly the
    // price is enough.
    for (const Case c : {Case{4999, false}, Case{5000, true}, Case{5001, true}}) {
        SCOPED_TRACE(c.balance);
        // The order matters: relaunch() replaces the engine, resetStatics() drops carIndex and the
        // pending purchase of the last case, and start() then picks up the new engine and builds
        // on it.
        launch.relaunch();
        menutest::resetStatics();
        start(c.balance);
        press(ui->Buttons.VehicleSelection);
        nextCar();
        ui->Panels.Buy->setActive(true);  // left over from an earlier screen
        press(ui->Buttons.Buy);
        // With Buy already open, the 4999 case shows that a refusal closes the panel, not just
        // that it fails to open it.
        EXPECT_EQ(shown(ui->Panels.Buy), c.offered);
        EXPECT_EQ(shown(ui->Panels.FreeCash), !c.offered);
        EXPECT_EQ(menu->itemType(), c.offered ? Item::Car : Item::None);
        if (c.offered) {
            EXPECT_EQ(UiMainMenu::transactionCost, 5000);
            EXPECT_EQ(ui->Texts.Cost->text(), " 5000 $ ?");
        }
    }
}

TEST_F(MainMenu, BrowsingKeepsTheSavedSelectionAndBuyingSelectsAndStoresAtOnce) {
    start(6000);
    press(ui->Buttons.VehicleSelection);
    nextCar();
    // carIndex follows the car on show, while CurVehicleId holds the selection. They part when an
    // unowned car is shown and agree again once it is bought.
    EXPECT_EQ(UiMainMenu::carIndex, 1);
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_EQ(vehicles().CurVehicleId, 0) << "an unowned car is not the selection";
    EXPECT_TRUE(shown(ui->Buttons.Buy));
    EXPECT_TRUE(shown(ui->OtherUi.PriceTag));
    EXPECT_FALSE(shown(ui->Buttons.LevelSelection));
    EXPECT_FALSE(shown(ui->Buttons.UpgradeSpeed));
    EXPECT_EQ(ui->Texts.Price->text(), "Price : 5000$ ");

    press(ui->Buttons.Buy);
    confirm(true);
    EXPECT_TRUE(vehicles().ClsCars[1].Unlocked);
    EXPECT_EQ(vehicles().CurVehicleId, 1);
    EXPECT_EQ(ui->Texts.MoneyInBank->text(), "1000");
    EXPECT_TRUE(shown(ui->Buttons.LevelSelection));
    EXPECT_FALSE(shown(ui->Buttons.Buy));
    // Item and cost are cleared on completion, so a second confirmation has nothing left to
    // charge.
    EXPECT_EQ(menu->itemType(), Item::None);
    EXPECT_EQ(UiMainMenu::transactionCost, 0);
    EXPECT_TRUE(engine->log().contains("PURCHASED CAR"));

    // What another process sees in the file now, as after a kill.
    auto after = eng::SqlitePrefStore::open(launch.prefsPath(), engine->log());
    // Ownership (under the car's name), selection and payment are three separate keys. All three
    // must be in the file by now, or a kill could keep the car and lose the payment, or the
    // reverse.
    EXPECT_EQ(after->getInt("Beta"), 1);
    EXPECT_EQ(after->getInt("SelectedCarIndex"), 1);
    EXPECT_EQ(after->getInt("MoneyInBank"), 1000);
}

TEST_F(MainMenu, StatBarsMoveOnlyInTheVehicleSelectionAndItReturnsToTheSelectedCar) {
    start(0);
    frames(3);
    EXPECT_FLOAT_EQ(ui->Sliders.Speed->fillAmount(), 0.0f) << "not in the vehicle selection";
    press(ui->Buttons.VehicleSelection);
    // The bar starts at 0 and covers 3 * 0.02 = 0.06 of the distance to 0.25 in a step, so the
    // first step ends at 0.015.
    const float first = ui->Sliders.Speed->fillAmount();
    EXPECT_NEAR(first, 0.25f * 3 * 0.02f, 1e-6) << "one step toward 25 / 100 as the button is pressed";
    frames(120);
    EXPECT_NEAR(ui->Sliders.Speed->fillAmount(), 0.25f, 0.01f);
    EXPECT_NEAR(ui->Sliders.Braking->fillAmount(), 0.15f, 0.01f);

    nextCar();
    EXPECT_EQ(UiMainMenu::carIndex, 1);
    // Beta was browsed but not bought, so the selection is still car 0, and entering the screen
    // again must drop the browsed index.
    press("Btn_MainMenu");
    press(ui->Buttons.VehicleSelection);
    EXPECT_EQ(UiMainMenu::carIndex, 0) << "back to the selected car";
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(models[1]->activeSelf());
}

TEST_F(MainMenu, SoundTogglesSetTheSettingsVolumes) {
    start(0);
    // The handlers take the volume from the toggle they are given, so its state is set first: off
    // gives 0.0 and on gives 1.0.
    ui->Toggles.Sfx->setIsOn(false, false);
    menu->UiChangeSfxSettings(*ui->Toggles.Sfx);
    ui->Toggles.Music->setIsOn(true, false);
    menu->UiChangeMusicSettings(*ui->Toggles.Music);
    EXPECT_FLOAT_EQ(SO_MainManager::Instance()->SfxVolume, 0.0f);
    EXPECT_FLOAT_EQ(SO_MainManager::Instance()->MusicVolume, 1.0f);
    menu->UiQualitySetting(3);
    EXPECT_EQ(prefs().getInt("QualityLevel"), 3);
    EXPECT_EQ(engine->app().qualityLevel(), 3);
}

// UpgradeCost is static and depends on its arguments alone, so this test needs no start().
TEST_F(MainMenu, UpgradeCostsFollowTheTable) {
    struct Case {
        int v, speed, handling;
    };
    // The two columns differ only at 20, where speed still costs 500 and handling already 1000.
    // Brakes follow the handling column.
    const Case cases[] = {{15, 500, 500},     {20, 500, 1000},    {25, 1500, 1500},   {50, 6000, 6000},
                          {75, 13500, 13500}, {90, 19000, 19000}, {100, 24000, 24000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(UiMainMenu::UpgradeCost(Upgrade::Speed, c.v), c.speed);
        EXPECT_EQ(UiMainMenu::UpgradeCost(Upgrade::Handling, c.v), c.handling);
        EXPECT_EQ(UiMainMenu::UpgradeCost(Upgrade::Brakes, c.v), c.handling);
    }
}

TEST_F(MainMenu, AnUpgradeAddsFiveAndIsStoredWithItsPayment) {
    start(1000);
    press(ui->Buttons.VehicleSelection);
    // Handling 20 costs 1000, the whole balance. Paying for it leaves 0, which the refused speed
    // upgrade further down depends on.
    ASSERT_EQ(vehicles().ClsCars[0].CurHandling, 20);
    press(ui->Buttons.UpgradeHandling);
    EXPECT_EQ(ui->Texts.Cost->text(), " 1000 $ ?");
    EXPECT_EQ(menu->upgradeType(), Upgrade::Handling);
    confirm(true);
    EXPECT_EQ(vehicles().ClsCars[0].CurHandling, 25);
    EXPECT_EQ(ui->Texts.Handling->text(), "25 %");
    auto after = eng::SqlitePrefStore::open(launch.prefsPath(), engine->log());
    // The raised stat and the payment are both read from the file, since one without the other
    // would give or take money.
    EXPECT_EQ(after->getInt("car0Handling"), 25);
    EXPECT_EQ(after->getInt("MoneyInBank"), 0);

    press(ui->Buttons.UpgradeSpeed);  // 1500 for speed 25
    EXPECT_TRUE(shown(ui->Panels.FreeCash));
    EXPECT_EQ(menu->upgradeType(), Upgrade::None);
}

TEST_F(MainMenu, AStatAtItsMaximumShowsNoUpgradeEvenWhenOwned) {
    start(0);
    press(ui->Buttons.VehicleSelection);
    nextCar();
    nextCar();
    ASSERT_EQ(UiMainMenu::carIndex, 2);
    // The flag is set straight on the catalogue, so the menu's controls follow it only after the
    // next button press.
    vehicles().ClsCars[2].Unlocked = true;
    press("Btn_Reset");
    // Owning the car rules out the other reason for a hidden upgrade button. Gamma's speed is 100
    // and its handling 40, so only the speed button goes.
    EXPECT_FALSE(shown(ui->Buttons.UpgradeSpeed));
    EXPECT_TRUE(shown(ui->Buttons.UpgradeHandling));
    EXPECT_FALSE(shown(ui->Buttons.NextVehicle)) << "the last car";
}

TEST_F(MainMenu, ConfirmingAnEmptyPurchaseRefreshesAndChangesTheBalanceByNothing) {
    start(700);
    press(ui->Buttons.VehicleSelection);
    // Nothing was prepared, so the cost is 0 and 700 - 0 stays 700. The missing log text shows
    // that no purchase branch ran.
    confirm(true);
    EXPECT_EQ(ui->Texts.MoneyInBank->text(), "700");
    EXPECT_EQ(prefs().getInt("MoneyInBank"), 700);
    EXPECT_FALSE(engine->log().contains("PURCHASED"));
    confirm(false);
    EXPECT_EQ(menu->itemType(), Item::None);
}

TEST_F(MainMenu, BackKeyTwiceOpensAndClosesTheQuitPanel) {
    start(0);
    const bool expected[] = {true, false, true};
    for (bool open : expected) {
        // A queued key takes effect in the next frame, so press and release each get a frame of
        // their own.
        engine->input().queueKey(eng::Key::Escape, true);
        frames(1);
        EXPECT_EQ(shown(ui->Panels.Quit), open);
        EXPECT_EQ(menu->escaped(), open);
        engine->input().queueKey(eng::Key::Escape, false);
        frames(1);
        EXPECT_EQ(shown(ui->Panels.Quit), open) << "only the key going down counts";
    }
}

TEST_F(MainMenu, PaintButtonsMapByChildOrderAndABoughtPaintIsAppliedMarkedAndKept) {
    start(2000);
    press(ui->Buttons.VehicleSelection);
    press(ui->Buttons.Paints);
    ASSERT_TRUE(shown(ui->Panels.Paints));
    EXPECT_EQ(ui->Texts.Paints->color(), ui->Texts.SelectedColor);
    EXPECT_FALSE(shown(menu->VehicleColors[0]->PriceTag));
    EXPECT_TRUE(shown(menu->VehicleColors[1]->PriceTag));

    // "Paint A" is the second child: entry 1, "Red".
    menu->UiChangeVehicleColor(paintButtons[1]->transform(), 0);
    // The number passed along with the button was 0, yet entry 1 is taken: the button's place
    // among its siblings decides, not that argument.
    EXPECT_EQ(menu->itemType(), Item::Paint);
    EXPECT_EQ(ui->Texts.Cost->text(), " 2000 $ ?");
    confirm(true);
    const SO_Colors& paints = *vehicles().ClsCars[0].SO_VehicleColors;
    EXPECT_TRUE(paints.ClsColors[1].Unlocked);
    EXPECT_EQ(paints.CurColorId, 1);
    // Compared by pointer: the body must wear the registered red material itself, and one that
    // merely looks the same would fail.
    EXPECT_EQ(bodies[0]->sharedMaterials()[0], red);
    EXPECT_EQ(bodies[0]->sharedMaterials()[1]->name, "Glass") << "only the car's own paint slots";
    // The marked button grows by 0.3 in x and y from its own size, (0.8, 0.9) to (1.1, 1.2), and
    // the unmarked one has its base size. Marking writes z as 0 for both, though the buttons were
    // built with 1.
    EXPECT_EQ(paintButtons[1]->transform().localScale(), eng::Vec3(1.1f, 1.2f, 0));
    EXPECT_EQ(paintButtons[0]->transform().localScale(), eng::Vec3(0.8f, 0.9f, 0));
    EXPECT_FALSE(shown(menu->VehicleColors[1]->PriceTag));
    EXPECT_EQ(menu->chosenColorId(), 1);

    auto after = eng::SqlitePrefStore::open(launch.prefsPath(), engine->log());
    EXPECT_EQ(after->getInt("AlphaRed"), 1);
    EXPECT_EQ(after->getInt("AlphaCurColorId", -1), 1);
    EXPECT_EQ(after->getInt("MoneyInBank"), 0);

    // An owned paint applies at once and costs nothing.
    menu->UiChangeVehicleColor(paintButtons[0]->transform(), 1);
    EXPECT_EQ(paints.CurColorId, 0);
    EXPECT_EQ(menu->itemType(), Item::None);
    EXPECT_FALSE(shown(ui->Panels.FreeCash));
    // The default of -1 tells a missing key from a stored 0, which is the value expected here.
    EXPECT_EQ(prefs().getInt("AlphaCurColorId", -1), 0);
}

TEST_F(MainMenu, AChosenPaintAndWheelSetComeBackAtTheNextLaunch) {
    // 4000 pays for exactly one paint and one wheel set at 2000 each.
    start(4000);
    press(ui->Buttons.VehicleSelection);
    menu->UiChangeVehicleColor(paintButtons[1]->transform());
    confirm(true);
    press(ui->Buttons.Wheels);
    menu->UiChangeVehicleWheels(wheelButtons[1]->transform());
    confirm(true);

    // start(0) rewrites only the balance and the first-run flag, so the paint and wheels found
    // afterwards can come only from what the earlier launch stored.
    launch.relaunch();
    menutest::resetStatics();
    start(0);
    EXPECT_EQ(vehicles().ClsCars[0].SO_VehicleColors->CurColorId, 1);
    EXPECT_EQ(vehicles().ClsCars[0].SO_VehicleWheels->CurWheelsId, 1);
    EXPECT_EQ(menu->chosenColorId(), 1);
    EXPECT_EQ(menu->chosenWheelsId(), 1);
    EXPECT_EQ(bodies[0]->sharedMaterials()[0], red);
    EXPECT_EQ(vehicles().ClsCars[1].SO_VehicleColors->CurColorId, 0) << "other cars keep the asset's value";
}

TEST_F(MainMenu, ChoosingAnOwnedWheelSetReplacesTheFittedOneAndMarksItsButton) {
    start(0);
    press(ui->Buttons.VehicleSelection);
    press(ui->Buttons.Wheels);
    ASSERT_TRUE(shown(ui->Panels.Wheels));
    menu->UiChangeVehicleWheels(wheelButtons[0]->transform());
    eng::GameObject* first = menuCarWheels::eachCarCurrentWheels[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), models[0]);
    EXPECT_EQ(first->name(), "Car_WS_1(Clone)");
    EXPECT_EQ(first->transform().localPosition(), eng::Vec3(0, 0.3f, 0.1f));
    EXPECT_EQ(first->transform().localScale(), eng::Vec3(0.5f));
    // World yaw -100 reads back as 260.
    EXPECT_NEAR(first->transform().find("FrontParent")->eulerAngles().y, 260.0f, 1e-3);
    EXPECT_NEAR(first->transform().find("Rim")->eulerAngles().y, 0.0f, 1e-3) << "only children named \"Parent\"";

    // Entry 1 owned through the catalogue: fitted without a purchase.
    vehicles().ClsCars[0].SO_VehicleWheels->ClsWheels[1].Unlocked = true;
    // A Ref turns false when its object is destroyed. The raw pointer would dangle after the next
    // call, so it is not used again.
    eng::Ref<eng::GameObject> firstRef(first);
    menu->UiChangeVehicleWheels(wheelButtons[1]->transform());
    EXPECT_FALSE(firstRef) << "the fitted set is destroyed at once";
    eng::GameObject* second = menuCarWheels::eachCarCurrentWheels[0].get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Car_WS_2(Clone)");
    // The menu's own handle and the static slot for the car must name the same object, or a later
    // change would destroy the wrong set.
    EXPECT_EQ(menu->fittedWheels().get(), second);
    EXPECT_EQ(wheelButtons[1]->transform().localScale(), eng::Vec3(1.3f, 1.3f, 0));
    EXPECT_EQ(wheelButtons[0]->transform().localScale(), eng::Vec3(1.0f, 1.0f, 0));
    EXPECT_EQ(menu->itemType(), Item::None);
}

TEST_F(MainMenu, LevelButtonsLoadTheirScenesThroughTheLoader) {
    std::vector<std::string> names;
    start(0);
    const char* levels[] = {"highway", "City", "Desert", "Japan", "Snow",
                            "MidNightCity", "CompleteCity", "Desert_new", "Desert_Egypt"};
    for (const char* l : levels) engine->scenes().add(l, [](eng::Engine&) {});
    eng::GameObject& panel = add("LoadingPanel", nullptr, true);
    auto& loader = add("Loader", nullptr).addComponent<SceneLoader>();
    loader.loadingPanel = panel;
    // Gives the new loader a frame to start before a button asks it for a scene.
    frames(1);
    press("Btn_Level (2)");
    EXPECT_TRUE(panel.activeSelf());
    // Loading spans several frames, so this waits for up to 10 and stops as soon as the scene is
    // active; the check below reports a timeout.
    for (int i = 0; i < 10 && engine->scenes().activeName() != "City"; ++i) frames(1);
    EXPECT_EQ(engine->scenes().activeName(), "City") << "\"city\" names the scene \"City\"";
}

TEST_F(MainMenu, OtherButtons) {
    start(0);
    std::vector<std::string> opened;
    // The replaced opener records the last argument, so no browser is started and the calls can be
    // counted.
    engine->app().setUrlOpener([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    press("Btn_RateUs");
    press("Btn_PrivacyPoliy");
    // A name the menu does not know is ignored: the count stays at the two known links.
    press("Btn_Unknown");
    EXPECT_EQ(opened.size(), 2u);
    // Checked before the press as well, so the quit request can come only from Btn_QuitYes.
    EXPECT_FALSE(engine->app().quitRequested());
    press("Btn_QuitYes");
    EXPECT_TRUE(engine->app().quitRequested());
}

}  // namespace
