/*
 * Checks the garage from a new game onwards: what it shows, browsing cars, paint and wheels,
 * upgrades, buying and moving between screens. The fixture goes in through the main menu, so the
 * first-run set-up has stored its values before the garage opens. Purchases are tried one coin
 * below the price and exactly at it; too few coins open the coins screen, enough open the pop-up.
 * carSelection, buyPopUP and ShowroomPlatformRotate keep their state in static fields, so tests
 * set them directly and loops clear them between cases.
 */
#include <gtest/gtest.h>

#include "ClassicTestSupport.h"
#include "classic_menus/ShowroomPlatformRotate.h"

using classictest::ClassicScene;

namespace {

// A new game as the classic menus make it: the main menu's first-run set-up,
// then the garage.
struct Garage : ::testing::Test {
    ClassicScene scene;

    void SetUp() override {
        scene.start(false);
        scene.tap("Play");
        // Stops the test here if Play didn't open the garage, since the checks that follow would
        // fail for the wrong reason.
        ASSERT_TRUE(scene.garageObj->activeSelf());
    }
    // Changes the running balance only; the stored TotalCoins value is not written here.
    void setCoins(int amount) { scene.coins->totalCoins = amount; }
};

}  // namespace

TEST_F(Garage, ANewGameShowsCarZeroOwnedWithItsStatsAndTheGrant) {
    EXPECT_EQ(scene.speedLabel->text, "Speed: 25%");
    EXPECT_EQ(scene.handlingLabel->text, "Handling: 20%");
    EXPECT_EQ(scene.brakesLabel->text, "Brakes: 15%");
    EXPECT_EQ(scene.garage->carSpeedDisplayTextOutline->text, "Speed: 25%");
    EXPECT_TRUE(scene.shown("play"));
    EXPECT_FALSE(scene.shown("buycar"));
    // Car 0 is the first car, and the previous arrow is hidden for it.
    EXPECT_FALSE(scene.shown("previous"));
    EXPECT_EQ(carSelection::carTransformName, "CarA");
    // The start of a new game grants 999999 coins and stores them at once. Tests that need a short
    // balance must therefore call setCoins().
    EXPECT_EQ(scene.stored("TotalCoins"), 999999);
    EXPECT_EQ(scene.stored("selectedCarIndex"), 0);
    // Painted Orange, fitted with wheel set 2 by the main menu.
    EXPECT_EQ(scene.bodies[0]->sharedMaterials()[0]->name, "CarA_Orange");
    ASSERT_TRUE(menuCarWheels::eachCarCurrentWheels[0]);
    EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[0]->name(), "CarA_WS_2(Clone)");
}

TEST_F(Garage, AnUnownedCarWithoutStatsReadsZeroWhileItsBarsFillToTheDefaults) {
    // Car 2 has no stored stats (the set-up writes cars 0 to 5; these keys are gone).
    for (const char* k : {"car2Speed", "car2Handling", "car2Brakes"}) scene.prefs().deleteKey(k);
    carSelection::carIndex = 2;
    // The index was changed directly, without an arrow tap or the lift, so the labels and buttons
    // follow only after this refresh.
    scene.garage->showcarINFO();
    EXPECT_EQ(scene.speedLabel->text, "Speed: 0%");
    EXPECT_EQ(scene.brakesLabel->text, "Brakes: 0%");
    // This text differs from the price in the test catalogue, which is 8000 for CarC, so don't
    // expect the label to follow writeCatalogue().
    EXPECT_EQ(scene.priceLabel->text, "15 000$");
    EXPECT_TRUE(scene.shown("buycar"));
    EXPECT_FALSE(scene.shown("play"));
    EXPECT_FALSE(scene.shown("upgradeSpeed"));
    // The bars move a little per frame, unlike the labels. 600 frames are ten seconds, enough to
    // come within 0.001 of the target.
    for (int i = 0; i < 600; ++i) scene.engine->frame(classictest::kFrame);
    EXPECT_NEAR(scene.garage->speedBar(), 0.25f, 1e-3f);
    EXPECT_NEAR(scene.garage->handlingBar(), 0.15f, 1e-3f);
    EXPECT_NEAR(scene.garage->brakesBar(), 0.15f, 1e-3f);
}

TEST_F(Garage, EveryRefreshSavesTheShownCarOwnedOrNot) {
    // Browsing: the lift must be at rest to start and low to switch.
    scene.platform->transform().setPosition(eng::Vec3(0, 10.9f, 40));
    scene.tap("next");
    EXPECT_FALSE(ShowroomPlatformRotate::goDown) << "below 11 the arrow does nothing";
    scene.platform->transform().setPosition(eng::Vec3(0, 14.2603f, 40));
    scene.tap("next");
    EXPECT_TRUE(ShowroomPlatformRotate::goDown);
    EXPECT_EQ(ShowroomPlatformRotate::NextOrPrevious, "Next");
    // Called directly while the lift is still up at 14.2603, to show that the height holds the
    // switch back even after goDown was set.
    scene.garage->showNextcar();
    EXPECT_EQ(carSelection::carIndex, 0) << "the switch waits for the low point";
    scene.platform->transform().setPosition(eng::Vec3(0, 10.2f, 40));
    struct Step {
        bool next;
        int car;
    };
    // Next goes 0, 1, 2 and wraps to 0; previous from 0 wraps to 2. goDown is already false from
    // the second step on, so at this height a switch doesn't depend on it.
    for (const Step& s : {Step{true, 1}, Step{true, 2}, Step{true, 0}, Step{false, 2}}) {
        s.next ? scene.garage->showNextcar() : scene.garage->showPreviouscar();
        EXPECT_EQ(carSelection::carIndex, s.car);
        EXPECT_EQ(scene.stored("selectedCarIndex"), s.car);
        EXPECT_EQ(carSelection::carTransformName, classictest::kCars[s.car]);
        EXPECT_TRUE(scene.models[static_cast<std::size_t>(s.car)]->activeSelf());
        EXPECT_FALSE(ShowroomPlatformRotate::goDown);
        // Each switch turns the lift round: the way down ends and the way up begins.
        EXPECT_TRUE(ShowroomPlatformRotate::ComeUp);
    }
    EXPECT_FALSE(scene.models[0]->activeSelf());
}

TEST_F(Garage, PaintAndWheelTapsByOwnershipAndCoins) {
    struct Case {
        const char* button;
        int coins;
        const char* opens;  // "pop-up", "coins" or "applied"
        const char* type;
    };
    // Red paint and wheel set 3 are not owned and cost 2000, so 1999 is one coin short. Orange and
    // sets 1 and 2 are applied with no coins at all, so owned parts never look at the balance.
    const Case cases[] = {
        {"colorRed", 1999, "coins", ""},
        {"colorRed", 2000, "pop-up", "paintPurchase"},
        {"colorOrange", 0, "applied", ""},
        {"button_WS_3", 1999, "coins", ""},
        {"button_WS_3", 2000, "pop-up", "wheelsPurchase"},
        {"button_WS_2", 0, "applied", ""},
        {"button_WS_1", 0, "applied", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
        // The pop-up's fields are static and would carry the type and cost of the previous case
        // into this one.
        buyPopUP::ClearVariables();
        scene.popUpObj->setActive(false);
        scene.inApp->setActive(false);
        scene.garageObj->setActive(true);
        scene.garageButtons->setActive(true);  // the pop-up hid them
        scene.garage->paintParent->setActive(true);
        scene.garage->wheelsParent->setActive(true);
        setCoins(c.coins);
        scene.tap(c.button);
        const std::string opens = c.opens;
        EXPECT_EQ(scene.popUpObj->activeSelf(), opens == "pop-up");
        EXPECT_EQ(scene.inApp->activeSelf(), opens == "coins");
        // Only the coins screen takes the garage's place for paint and wheels. With the pop-up the
        // garage object stays on and just its button groups are hidden.
        EXPECT_EQ(scene.garageObj->activeSelf(), opens != "coins");
        EXPECT_EQ(buyPopUP::transactionType, c.type);
        if (opens == "pop-up") {
            EXPECT_EQ(buyPopUP::transactionCost, 2000);
            EXPECT_EQ(scene.costLabel->text, " 2000 $ ?");
        }
        if (buyPopUP::transactionType == "wheelsPurchase") {
            // The set and the button tapped.
            EXPECT_EQ(buyPopUP::wheelsName, "_WS_3");
            EXPECT_EQ(buyPopUP::wheelButtonName, "button_WS_3");
        }
        if (buyPopUP::transactionType == "paintPurchase") {
            EXPECT_EQ(buyPopUP::paintName, "Red");
        }
    }
}

TEST_F(Garage, AppliedPaintAndWheelsAreStoredAndMarked) {
    // Owning a paint is a stored 1 under this path, so the tap applies the paint instead of
    // offering it for sale.
    scene.prefs().setInt("CarAColors/CarA_Red", 1);
    scene.garage->paintParent->setActive(true);
    scene.tap("colorRed");
    // The keys differ in case: the paint is stored under Car0Color, the wheels under car0Wheels.
    EXPECT_EQ(scene.prefs().getString("Car0Color"), "CarA_Red");
    EXPECT_EQ(scene.bodies[0]->sharedMaterials()[0]->name, "CarA_Red");
    EXPECT_EQ(scene.bodies[0]->sharedMaterials()[1]->name, "Glass");
    // The current choice is marked by a larger scale, here 16 by 8.5 against 15 by 7.5 for the
    // others.
    EXPECT_EQ(scene.garage->colorButtons[0]->transform().localScale(), eng::Vec3(16, 8.5f, 0));
    EXPECT_EQ(scene.garage->colorButtons[1]->transform().localScale(), eng::Vec3(15, 7.5f, 0));
    EXPECT_FALSE(scene.garage->paintPriceTagRed->activeSelf());

    scene.garage->wheelsParent->setActive(true);
    scene.tap("button_WS_1");
    EXPECT_EQ(scene.prefs().getString("car0Wheels"), "CarA_WS_1");
    ASSERT_TRUE(menuCarWheels::eachCarCurrentWheels[0]);
    EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[0]->name(), "CarA_WS_1(Clone)");
    int sets = 0;
    // A destroyed set may still be listed among the children, so only live ones count. rfind with
    // position 0 tests for the prefix, which leaves out the body.
    for (const auto& child : scene.models[0]->children())
        if (child->alive() && child->name().rfind("CarA_WS_", 0) == 0) ++sets;
    EXPECT_EQ(sets, 1) << "the old set is destroyed";
    EXPECT_EQ(scene.garage->wheelButtons[0]->transform().localScale(), eng::Vec3(3));
    EXPECT_EQ(scene.garage->wheelButtons[1]->transform().localScale(), eng::Vec3(2.5f));
}

TEST(GarageUpgrade, CostsFollowTheStatInSteps) {
    struct Case {
        int v, speed, other;
    };
    // The cost rises in steps, and 20 is the one value here where the stats part: speed still
    // costs 500 while handling and brakes already cost 1000. At 21 all three cost 1000.
    for (const Case& c : {Case{15, 500, 500}, Case{20, 500, 1000}, Case{21, 1000, 1000}, Case{25, 1500, 1500},
                          Case{30, 2000, 2000}, Case{40, 3500, 3500}, Case{50, 6000, 6000}, Case{70, 11500, 11500},
                          Case{85, 17000, 17000}, Case{100, 24000, 24000}}) {
        EXPECT_EQ(carSelection::UpgradeCost("Speed", c.v), c.speed) << c.v;
        EXPECT_EQ(carSelection::UpgradeCost("Handling", c.v), c.other) << c.v;
        EXPECT_EQ(carSelection::UpgradeCost("Brakes", c.v), c.other) << c.v;
    }
}

TEST_F(Garage, UpgradesPrepareAtTheirPriceAndStopAfterThree) {
    // Car 0's speed is 25: 1500 coins exactly prepare it; one less is short.
    setCoins(1499);
    scene.tap("upgradeSpeed");
    EXPECT_TRUE(scene.inApp->activeSelf());
    // The coins screen replaced the garage, so both are switched back by hand before the second
    // try.
    scene.inApp->setActive(false);
    scene.garageObj->setActive(true);
    setCoins(1500);
    scene.tap("upgradeSpeed");
    EXPECT_TRUE(scene.popUpObj->activeSelf());
    EXPECT_EQ(buyPopUP::transactionType, "upgradePurchase");
    EXPECT_EQ(buyPopUP::upgradeName, "Speed");
    EXPECT_EQ(buyPopUP::transactionCost, 1500);

    struct Case {
        const char* stat;
        const char* button;
    };
    for (const Case& c : {Case{"Speed", "upgradeSpeed"}, Case{"Handling", "upgradeHandling"}, Case{"Brakes", "upgradeBrakes"}}) {
        // showcarINFO() reads the stored count again: with 2 upgrades the button stays, with 3 it
        // goes.
        scene.prefs().setInt(std::string("car0Upgraded") + c.stat, 2);
        scene.garage->showcarINFO();
        // The pop-up opened above has hidden the button group, so shown() would answer false for
        // any button in it. activeSelf() reads the button's own flag.
        EXPECT_TRUE(scene.buttons[c.button]->activeSelf()) << c.stat;
        scene.prefs().setInt(std::string("car0Upgraded") + c.stat, 3);
        scene.garage->showcarINFO();
        EXPECT_FALSE(scene.buttons[c.button]->activeSelf()) << c.stat;
    }
}

TEST_F(Garage, BuyingACarUsesTheCataloguePrice) {
    carSelection::carIndex = 1;
    scene.garage->showcarINFO();
    struct Case {
        int coins;
        bool popUp;
    };
    // The pop-up case comes last because the pop-up hides the garage's buttons and this loop
    // doesn't switch them back on. A case added after it would have to do that first.
    for (const Case& c : {Case{4999, false}, Case{5000, true}}) {
        buyPopUP::ClearVariables();
        scene.popUpObj->setActive(false);
        scene.inApp->setActive(false);
        scene.garageObj->setActive(true);
        setCoins(c.coins);
        scene.tap("buycar");
        EXPECT_EQ(scene.popUpObj->activeSelf(), c.popUp) << c.coins;
        EXPECT_EQ(scene.inApp->activeSelf(), !c.popUp) << c.coins;
        EXPECT_FALSE(scene.garageObj->activeSelf()) << "the garage hides either way";
        // A refused purchase leaves the cost at the 0 set by ClearVariables(); the price is filled
        // in only when the pop-up opens.
        EXPECT_EQ(buyPopUP::transactionCost, c.popUp ? 5000 : 0);
    }
}

TEST_F(Garage, ScreenButtonsHandOver) {
    scene.tap("garage/back");
    EXPECT_TRUE(scene.menuObj->activeSelf());
    EXPECT_FALSE(scene.garageObj->activeSelf());
    // Play with a capital is the main menu's button, and play in the next line is the garage's.
    // The keys are case-sensitive.
    scene.tap("Play");
    scene.tap("play");
    EXPECT_TRUE(scene.levelObj->activeSelf());
    EXPECT_FALSE(scene.garageObj->activeSelf());
}

TEST_F(Garage, KeysPAndQGrantAndClear) {
    scene.engine->input().queueKey(eng::Key::P, true);
    scene.engine->frame(classictest::kFrame);
    scene.engine->input().queueKey(eng::Key::P, false);
    scene.engine->frame(classictest::kFrame);
    // One press adds one grant to the 999999 of the new game, giving 1999998. The release gets its
    // own frame, so the key is up again before Q is pressed.
    EXPECT_EQ(scene.stored("TotalCoins"), 2 * 999999);
    scene.engine->input().queueKey(eng::Key::Q, true);
    scene.engine->frame(classictest::kFrame);
    scene.engine->input().queueKey(eng::Key::Q, false);
    scene.engine->frame(classictest::kFrame);
    EXPECT_FALSE(scene.prefs().hasKey("TotalCoins"));
    EXPECT_FALSE(scene.prefs().hasKey("InitialCarsSetupComplete"));
    // Q empties the running balance as well as the stored keys, so the old amount can't linger on
    // screen or be saved again.
    EXPECT_EQ(scene.coins->totalCoins, 0);
}
