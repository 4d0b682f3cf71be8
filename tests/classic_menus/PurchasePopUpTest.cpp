/*
 * Follows garage purchases from the tapped button through the confirmation pop-up to the stored
 * keys and coins. Tapping a buy button opens the pop-up and leaves the pending purchase in the
 * statics of buyPopUP; YES applies and stores it, NO drops it, and both bring the garage back.
 * Most tests share a started scene already past the Play button. The last one makes its purchase
 * in a forked process that exits abruptly, then reads the result back in the parent.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "ClassicTestSupport.h"

using classictest::ClassicScene;

namespace {

struct PopUp : ::testing::Test {
    ClassicScene scene;

    void SetUp() override {
        scene.start(false);
        scene.tap("Play");
        // Changes the count in memory only. The tests below expect the stored TotalCoins to stand
        // at 999999 and prices to come off that figure.
        scene.coins->totalCoins = 100000;
    }
    // Prepares a purchase by tapping the garage button and checks the pop-up opened.
    void prepare(const std::string& button) {
        // Both groups are shown first so that paint and wheel buttons alike can be tapped.
        scene.garage->paintParent->setActive(true);
        scene.garage->wheelsParent->setActive(true);
        scene.tap(button);
        ASSERT_TRUE(scene.popUpObj->activeSelf()) << button;
    }
};

}  // namespace

TEST_F(PopUp, YesRecordsAppliesAndTakesTheCoinsNoChangesNothing) {
    struct Case {
        const char* button;
        const char* key;     // the key the purchase writes
        int value;           // its value after YES
        int cost;
        const char* answer;
    };
    // Each kind is confirmed once and refused once on similar items, so the checks after the loop
    // can tell a purchase from a refusal. The cases share one scene, and their effects add up.
    const Case cases[] = {
        {"colorRed", "CarAColors/CarA_Red", 1, 2000, "YES"},
        {"colorBlue", "CarAColors/CarA_Blue", 0, 2000, "NO"},
        {"button_WS_4", "CarA_WS_4", 1, 2000, "YES"},
        {"button_WS_5", "CarA_WS_5", 0, 2000, "NO"},
        {"upgradeHandling", "car0Handling", 25, 1000, "YES"},  // 20 -> 25; the counter too
        {"upgradeBrakes", "car0Brakes", 15, 500, "NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        // Read anew for each case because earlier purchases lower it: after the first YES the
        // balance is 2000 less.
        const int before = scene.stored("TotalCoins");
        prepare(c.button);
        EXPECT_FALSE(scene.garageButtons->activeSelf()) << "hidden while open";
        EXPECT_FALSE(carSelection::canRenderGUI);
        scene.tap(c.answer);
        EXPECT_FALSE(scene.popUpObj->activeSelf());
        EXPECT_TRUE(scene.garageObj->activeSelf());
        EXPECT_TRUE(scene.garageButtons->activeSelf());
        EXPECT_TRUE(carSelection::canRenderGUI);
        // Both answers must clear the pending purchase, since YES deducts whatever transactionCost
        // holds, even with no type set.
        EXPECT_EQ(buyPopUP::transactionType, "");
        EXPECT_EQ(buyPopUP::transactionCost, 0);
        const bool yes = std::string(c.answer) == "YES";
        EXPECT_EQ(scene.stored(c.key), c.value);
        EXPECT_EQ(scene.stored("TotalCoins"), before - (yes ? c.cost : 0));
        EXPECT_EQ(scene.coins->totalCoins, before - (yes ? c.cost : 0));
    }
    // Applied at once: painted, fitted, counted.
    EXPECT_EQ(scene.prefs().getString("Car0Color"), "CarA_Red");
    EXPECT_EQ(scene.bodies[0]->sharedMaterials()[0]->name, "CarA_Red");
    EXPECT_EQ(scene.prefs().getString("car0Wheels"), "CarA_WS_4");
    // The fitted wheels are an instance, so the object's name carries a suffix that the stored
    // name lacks.
    EXPECT_EQ(menuCarWheels::eachCarCurrentWheels[0]->name(), "CarA_WS_4(Clone)");
    EXPECT_EQ(scene.stored("car0UpgradedHandling"), 1);
    EXPECT_EQ(scene.stored("car0UpgradedBrakes"), 0);
}

TEST_F(PopUp, ACarPurchaseOwnsItAndShowsPlay) {
    // The index is set directly, so showcarINFO has to run before the buttons match car 2.
    carSelection::carIndex = 2;
    scene.garage->showcarINFO();
    scene.tap("buycar");
    ASSERT_TRUE(scene.popUpObj->activeSelf());
    // Refusing first shows that NO costs nothing and leaves the car on sale; the same button then
    // completes the purchase for 8000.
    scene.tap("NO");
    EXPECT_EQ(scene.stored("iscar2Purchased"), 0);
    EXPECT_EQ(scene.stored("TotalCoins"), 999999);
    EXPECT_TRUE(scene.garageObj->activeSelf());
    EXPECT_TRUE(scene.shown("buycar"));
    scene.tap("buycar");
    ASSERT_TRUE(scene.popUpObj->activeSelf());
    scene.tap("YES");
    EXPECT_EQ(scene.stored("iscar2Purchased"), 1);
    EXPECT_EQ(scene.stored("TotalCoins"), 999999 - 8000);
    EXPECT_TRUE(scene.garageObj->activeSelf());
    EXPECT_TRUE(scene.shown("play"));
    EXPECT_FALSE(scene.shown("buycar"));
}

TEST_F(PopUp, TheThirdUpgradeRaisesTheStatAndRemovesItsButton) {
    // With the counter at 2 this purchase is the third, which takes the button away. Handling has
    // its own counter, so its button stays.
    scene.prefs().setInt("car0UpgradedSpeed", 2);
    prepare("upgradeSpeed");
    scene.tap("YES");
    EXPECT_EQ(scene.stored("car0Speed"), 30);
    EXPECT_EQ(scene.stored("car0UpgradedSpeed"), 3);
    EXPECT_FALSE(scene.shown("upgradeSpeed"));
    EXPECT_TRUE(scene.shown("upgradeHandling"));
}

TEST_F(PopUp, ObjectsHiddenBeforeItOpenedStayHiddenAndOtherTapsAreIgnored) {
    // One group hidden and one shown proves that closing restores the earlier state and doesn't
    // simply show everything.
    scene.garage->wheelsParent->setActive(false);
    scene.garage->paintParent->setActive(true);
    scene.tap("colorRed");
    ASSERT_TRUE(scene.popUpObj->activeSelf());
    scene.tap("Frame");
    EXPECT_TRUE(scene.popUpObj->activeSelf()) << "a tap beside the answers leaves it open";
    EXPECT_EQ(buyPopUP::transactionType, "paintPurchase");
    scene.tap("NO");
    EXPECT_TRUE(scene.garage->paintParent->activeSelf());
    EXPECT_FALSE(scene.garage->wheelsParent->activeSelf());
}

TEST_F(PopUp, AnEmptyTransactionStillRestoresAndDeducts) {
    // Opened without a buy button, so no purchase is pending; YES still takes the 300 coins and
    // brings the garage back.
    scene.popUpObj->setActive(true);
    buyPopUP::transactionCost = 300;
    scene.tap("YES");
    EXPECT_EQ(scene.stored("TotalCoins"), 999999 - 300);
    EXPECT_TRUE(scene.garageObj->activeSelf());
}

// A purchase is in the file the moment YES is pressed: a process killed
// right after it loses nothing.
TEST(PopUpKill, ConfirmedPurchaseSurvivesAKill) {
    // Built before the fork, so both processes use the same directory. Only the child starts the
    // scene and buys.
    ClassicScene scene;
    const std::string dir = scene.launch.dir.path;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        scene.start(false);
        scene.tap("Play");
        scene.garage->paintParent->setActive(true);
        scene.tap("colorGreen");
        scene.tap("YES");
        // The exit status carries the result to the parent, because a failed check in the child
        // would not reach the parent's test report: 42 means the key was stored, 1 that it was
        // not.
        _exit(scene.stored("CarAColors/CarA_Green") == 1 ? 42 : 1);  // no save, no destructor
    }
    int status = 0;
    // The parent waits for the child to end before it opens the preferences, so it reads them
    // after the last write.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    // The parent bought nothing itself, so the values read after this relaunch can only come from
    // what the child wrote.
    scene.launch.relaunch();
    eng::PrefStore& prefs = scene.launch.prefs();
    EXPECT_EQ(prefs.getInt("CarAColors/CarA_Green", 0), 1);
    EXPECT_EQ(prefs.getString("Car0Color"), "CarA_Green");
    EXPECT_EQ(prefs.getInt("TotalCoins", 0), 999999 - 2000);
}
