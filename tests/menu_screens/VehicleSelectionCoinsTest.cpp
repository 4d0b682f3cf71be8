/*
 * Runs the vehicle selection that is paid from the TotalCoins balance; an inactive main menu only
 * lends its Buy and FreeCash panels. Choosing a car, paint, wheel set or upgrade compares the
 * coins with the price and either prepares the purchase in buyPopUP's statics and opens Buy, or
 * opens FreeCash. FncPurchaseCompleted then charges, unlocks and stores what those statics
 * describe, and clears them. The statics outlive a scene, so a test that calls start() more than
 * once has to clear them itself.
 */
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "classic_menus/buyPopUP.h"
#include "data/TotalCoins.h"
#include "menu_screens/UiVehicleSelection.h"
#include "platform/render/TextMesh.h"

namespace {

// The panel vehicle selection run by UiVehicleSelection on the coin balance:
// three catalogue cars (Alpha owned, Beta 5000, Gamma 8000; two paints and
// two wheel sets each), their showroom models, the borrowed Buy and FreeCash
// panels of an idle panel main menu.
struct CoinSelection : ::testing::Test {
    datatest::Launch launch;
    // Taken once in the constructor, so preferences can be written before start(). It stays valid
    // for the whole test because nothing here relaunches.
    eng::Engine* engine = nullptr;
    UiVehicleSelection* sel = nullptr;
    UiMainMenu* panel = nullptr;
    TotalCoins* coins = nullptr;
    eng::GameObject* platform = nullptr;
    std::vector<eng::GameObject*> models;

    CoinSelection() {
        menutest::resetStatics();
        menutest::writeCatalogue(launch.dir.path);
        engine = launch.engine.get();
        // Empty prefabs are enough, as only the name of the fitted set is checked. They are
        // registered here because start() may run several times on this engine.
        for (const char* set : {"_WS_1", "_WS_2"})
            engine->resources().addPrefab("WheelSets/Car/Car" + std::string(set), [](eng::GameObject&) {},
                                          std::string("Car") + set);
    }
    ~CoinSelection() override { menutest::resetStatics(); }

    eng::GameObject& add(const std::string& name, eng::GameObject* parent, bool active = true) {
        eng::GameObject& o = engine->createObject(name, parent);
        o.setActive(active);
        return o;
    }

    void start(int balance) {
        engine->prefs().setInt("FirstGameRun", 1);
        // Stored before the build, so the components find the balance when they start.
        engine->prefs().setInt("TotalCoins", balance);
        engine->build([&] {
            MainManager::addTo(add("MainManager", nullptr));
            eng::GameObject& c = add("Coins", nullptr);
            coins = &c.addComponent<TotalCoins>();
            platform = &add("Platform", nullptr);
            // This platform has no lift component, so it stays where it is put and only showCar()
            // moves it.
            platform->transform().setPosition(eng::Vec3(0, 14.2603f, 0));
            // Kept inactive so that the main menu itself does not take part. Its two panels are
            // root objects, reached through sel->uiMainMenu, and can be shown without it.
            eng::GameObject& idle = add("PanelMenu", nullptr, false);
            panel = &idle.addComponent<UiMainMenu>();
            panel->Ui.Panels.Buy = add("Buy", nullptr, false);
            panel->Ui.Panels.FreeCash = add("FreeCash", nullptr, false);
            eng::GameObject& root = add("VehicleSelection", nullptr);
            sel = &root.addComponent<UiVehicleSelection>();
            sel->uiMainMenu = panel;
            sel->carPlatform = *platform;
            auto& u = sel->Ui;
            // These buttons all share one name, since the tests only ask whether a field's object
            // is shown. Presses go through separately named objects made by press().
            for (auto* b : {&u.Buttons.Play, &u.Buttons.Buy, &u.Buttons.NextVehicle, &u.Buttons.PrevVehicle, &u.Buttons.Paints,
                            &u.Buttons.Wheels, &u.Buttons.UpgradeSpeed, &u.Buttons.UpgradeHandling, &u.Buttons.UpgradeBraking})
                *b = add("Button", &root);
            u.Panels.Paints = add("Paints", &root, false);
            u.Panels.Wheels = add("Wheels", &root, false);
            u.OtherUi.PriceTag = add("PriceTag", &root);
            for (auto* t : {&u.Texts.Price, &u.Texts.Speed, &u.Texts.Handling, &u.Texts.Brakes, &u.Texts.Paints, &u.Texts.Wheels})
                *t = &add("Text", &root).addComponent<eng::Text>();
            // One button for each of the catalogue's two paints and two wheel sets. The position
            // in the list is the entry number that FncChangeVehicleColor and
            // FncChangeVehicleWheels take.
            for (int j = 0; j < 2; ++j) {
                eng::GameObject& pb = add("Paint", u.Panels.Paints.get());
                auto& pc = pb.addComponent<UiVehicleColor>();
                pc.PriceTag = add("Tag", &pb);
                sel->VehicleColors.emplace_back(&pc);
                eng::GameObject& wb = add("Wheel", u.Panels.Wheels.get());
                auto& wc = wb.addComponent<UiVehicleWheel>();
                wc.PriceTag = add("Tag", &wb);
                sel->VehicleWheels.emplace_back(&wc);
            }
            // Needed because start() can run again in the same test; the old pointers belong to
            // the earlier scene.
            models.clear();
            for (const char* name : {"Alpha", "Beta", "Gamma"}) {
                eng::GameObject& m = add(name, nullptr, false);
                models.push_back(&m);
                sel->Vehicles.emplace_back(&m);
            }
        });
        engine->frame(menutest::kFrame);
    }

    SO_PlayerVehicles& vehicles() { return *SO_PlayerVehicles::Instance(); }
    eng::PrefStore& prefs() { return engine->prefs(); }
    void press(const std::string& name) { sel->FncBtnPress(add(name, nullptr).transform()); }
    // As in the main menu, the name of the pressed object is the answer.
    void confirm(bool yes) { sel->FncPurchaseCompleted(add(yes ? "Btn_BuyYes" : "Btn_BuyNo", nullptr).transform()); }
    void showCar(int n) {
        // Cars switch only below 10.3, so the platform is held at 10.2 while the loop steps
        // forward. Getting from car 1 to car 0 goes through car 2 and wraps, and each car passed
        // is shown and saved as well. n has to be 0, 1 or 2, or the loop does not end.
        platform->transform().setPosition(eng::Vec3(0, 10.2f, 0));
        while (UiVehicleSelection::carIndex != n) sel->showNextcar();
        platform->transform().setPosition(eng::Vec3(0, 14.2603f, 0));
        // Each switch sets this static flag, and no lift is present to clear it.
        ShowroomPlatformRotate::ComeUp = false;
    }
    bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeSelf(); }
};

}  // namespace

TEST_F(CoinSelection, EveryShownCarIsSavedAndRefreshedWhicheverItIs) {
    // Beta's speed is 30 and Alpha's 25, so a label left over from car 0 would be noticed below.
    prefs().setInt("car1Speed", 30);
    start(0);
    EXPECT_FALSE(shown(sel->Ui.Buttons.PrevVehicle));
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_EQ(UiVehicleSelection::carTransformName, "Alpha");
    showCar(1);
    // This screen saves the car it shows even when it is not owned. The key that differs only in
    // its first letter holds the catalogue's selection, which browsing leaves at 0.
    EXPECT_EQ(prefs().getInt("selectedCarIndex"), 1);
    EXPECT_EQ(prefs().getInt("SelectedCarIndex"), 0) << "the catalogue's own key is apart";
    EXPECT_EQ(UiVehicleSelection::carTransformName, "Beta");
    // Car 1's own labels, price and buttons, not car 0's.
    EXPECT_EQ(sel->Ui.Texts.Speed->text(), "30%");
    EXPECT_EQ(sel->Ui.Texts.Price->text(), "Price : 5000$ ");
    EXPECT_TRUE(shown(sel->Ui.Buttons.Buy));
    EXPECT_FALSE(shown(sel->Ui.Buttons.Play));
    EXPECT_FALSE(shown(sel->Ui.Buttons.UpgradeSpeed));
    showCar(0);
    EXPECT_TRUE(shown(sel->Ui.Buttons.Play));
    EXPECT_FALSE(shown(sel->Ui.Buttons.Buy));
    // The number of upgrades bought hides the button here, not the stat: Alpha's brakes stand at
    // 15, far from 100. Handling has no such count, so its button stays.
    prefs().setInt("car0UpgradedBrakes", 3);
    sel->FncShowCarInfo();
    EXPECT_FALSE(shown(sel->Ui.Buttons.UpgradeBraking));
    EXPECT_TRUE(shown(sel->Ui.Buttons.UpgradeHandling));
}

TEST_F(CoinSelection, CoinsEqualToThePricePrepareThePurchase) {
    struct Case {
        const char* what;
        int coins;
        bool prepared;
    };
    // Each kind is tried with one coin too few and with exactly the price: 5000 for Beta, 2000 for
    // a paint and 500 for the upgrade.
    for (const Case& c : {Case{"car", 4999, false}, Case{"car", 5000, true}, Case{"paint", 1999, false},
                          Case{"paint", 2000, true}, Case{"upgrade", 499, false}, Case{"upgrade", 500, true}}) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.coins));
        // The loop stays in one process, so a purchase prepared in the previous case would still
        // be pending and would spoil the cost check.
        buyPopUP::ClearVariables();
        start(c.coins);
        const std::string what = c.what;
        if (what == "car") {
            showCar(1);
            press("buycar");
        } else if (what == "paint") {
            sel->FncChangeVehicleColor(1);
        } else {
            // Speed 15 costs 500, whereas Alpha's own 25 would cost 1500. The key is written after
            // start() and is read at the press.
            prefs().setInt("car0Speed", 15);
            press("upgradeSpeed");
        }
        EXPECT_EQ(shown(panel->Ui.Panels.Buy), c.prepared);
        EXPECT_EQ(shown(panel->Ui.Panels.FreeCash), !c.prepared);
        EXPECT_EQ(buyPopUP::transactionCost > 0, c.prepared);
        engine->build([] {});
    }
}

TEST_F(CoinSelection, TheShownConfirmationCompletesWhatWasPreparedHere) {
    // The four accepted purchases take 2000 + 2000 + 1000 + 8000 = 13000, so no case fails for
    // lack of coins.
    start(50000);
    struct Case {
        const char* what;
        bool yes;
    };
    // The cases build on one another in a single scene. The paint is refused before it is bought,
    // as an owned one would open no confirmation, and the car comes last because showCar(2) leaves
    // Alpha, which the other cases change.
    for (const Case& c : {Case{"paint", false}, Case{"paint", true}, Case{"wheels", true}, Case{"upgrade", true},
                          Case{"car", true}}) {
        SCOPED_TRACE(std::string(c.what) + (c.yes ? " yes" : " no"));
        // Read again for each case, since the balance falls with each accepted purchase.
        const int before = prefs().getInt("TotalCoins");
        const std::string what = c.what;
        int cost = 0;
        if (what == "paint") {
            sel->FncChangeVehicleColor(1);
            cost = 2000;
        } else if (what == "wheels") {
            sel->FncChangeVehicleWheels(1);
            cost = 2000;
        } else if (what == "upgrade") {
            press("upgradeHandling");  // Alpha's handling 20: 1000
            cost = 1000;
        } else {
            showCar(2);
            press("buycar");
            cost = 8000;
        }
        ASSERT_TRUE(shown(panel->Ui.Panels.Buy));
        confirm(c.yes);
        EXPECT_FALSE(shown(panel->Ui.Panels.Buy));
        // Cleared after a refusal as well as after a purchase, so a late second answer finds
        // nothing to complete.
        EXPECT_EQ(buyPopUP::transactionType, "");
        EXPECT_EQ(prefs().getInt("TotalCoins"), before - (c.yes ? cost : 0));
        if (what == "paint") {
            EXPECT_EQ(vehicles().ClsCars[0].SO_VehicleColors->ClsColors[1].Unlocked, c.yes);
            EXPECT_EQ(prefs().getInt("AlphaRed"), c.yes ? 1 : 0) << "stored at once";
        } else if (what == "wheels") {
            EXPECT_TRUE(vehicles().ClsCars[0].SO_VehicleWheels->ClsWheels[1].Unlocked);
            // The wheel set is stored by its full name and not by its index.
            EXPECT_EQ(prefs().getString("car0Wheels"), "Alpha_WS_2");
        } else if (what == "upgrade") {
            // One upgrade adds 5 to the 20 and raises the count that limits further upgrades. The
            // stored stat and the catalogue's copy must agree, since both are read.
            EXPECT_EQ(prefs().getInt("car0Handling"), 25);
            EXPECT_EQ(prefs().getInt("car0UpgradedHandling"), 1);
            EXPECT_EQ(vehicles().ClsCars[0].CurHandling, 25);
        } else {
            EXPECT_TRUE(vehicles().ClsCars[2].Unlocked);
            // Ownership is stored here by car number, whereas the main menu stores it under the
            // car's name.
            EXPECT_EQ(prefs().getInt("iscar2Purchased"), 1);
            EXPECT_TRUE(shown(sel->Ui.Buttons.Play));
        }
    }
    // An answer with nothing prepared here takes nothing.
    const int before = prefs().getInt("TotalCoins");
    confirm(true);
    EXPECT_EQ(prefs().getInt("TotalCoins"), before);
}

TEST_F(CoinSelection, AnOwnedWheelEntryIsTheSetStoredAndFitted) {
    start(0);
    struct Case {
        int entry;
        const char* stored;
    };
    for (const Case& c : {Case{0, "Alpha_WS_1"}, Case{1, "Alpha_WS_2"}}) {
        // Unlocking the entry directly lets it be fitted with a balance of 0 and without a
        // confirmation.
        vehicles().ClsCars[0].SO_VehicleWheels->ClsWheels[static_cast<std::size_t>(c.entry)].Unlocked = true;
        sel->FncChangeVehicleWheels(c.entry);
        EXPECT_EQ(prefs().getString("car0Wheels"), c.stored);
        ASSERT_TRUE(menuCarWheels::eachCarCurrentWheels[0]);
        // Entries count from 0 and set names from 1, so entry 0 is "_WS_1". The stored name begins
        // with the car, Alpha_WS_1, while the fitted object comes from the shared prefab Car_WS_1;
        // trying both entries would expose a shift by one.
        EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[0]->name(), std::string("Car_WS_") + std::to_string(c.entry + 1) + "(Clone)");
    }
}
