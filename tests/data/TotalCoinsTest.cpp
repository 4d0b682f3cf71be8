/*
 * Runs the coin counter in an engine next to a text label and checks that three copies of the
 * balance agree: the stored preference, the in-memory totalCoins and the label's text. A test that
 * needs an opening balance writes the preference before start(), because starting is what loads
 * it. Later changes go through the counter's own methods, and a relaunch shows what outlives the
 * session.
 */
#include <gtest/gtest.h>

#include <limits>

#include "DataTestSupport.h"
#include "data/TotalCoins.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextMesh.h"

using datatest::Launch;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A coin counter with its 3D label, started by one frame.
struct CoinBalance : ::testing::Test {
    Launch launch;
    TotalCoins* coins = nullptr;
    eng::TextMesh* label = nullptr;

    // The label is linked before the frame runs, so the counter's first update already has
    // somewhere to write.
    void start() {
        eng::GameObject& obj = launch.engine->createObject("Coins");
        label = &obj.addComponent<eng::TextMesh>();
        coins = &obj.addComponent<TotalCoins>();
        coins->coinsTxt = label;
        launch.engine->frame(1.0 / 60);
    }
};

}  // namespace

TEST_F(CoinBalance, StartShowsTheStoredBalanceAndPublishesTheInstance) {
    launch.prefs().setInt("TotalCoins", 1234);
    start();
    EXPECT_EQ(TotalCoins::staticInstance.get(), coins);
    EXPECT_EQ(coins->totalCoins, 1234);
    EXPECT_EQ(label->text, "1234");
    // The label follows the in-memory copy every frame.
    coins->totalCoins = 42;
    launch.engine->frame(1.0 / 60);
    EXPECT_EQ(label->text, "42");

    // Destroying the object must also empty the static handle; coins and label must not be used
    // after this.
    launch.engine->destroyImmediate(coins->gameObject());
    EXPECT_FALSE(TotalCoins::staticInstance);
}

TEST_F(CoinBalance, AddOnAnEmptyStoreIsKeptAcrossALaunch) {
    start();
    EXPECT_EQ(label->text, "0");
    TotalCoins::staticInstance->AddCoins(5);
    EXPECT_EQ(coins->totalCoins, 5);
    // No frame has run since the call, so AddCoins itself has to refresh the label.
    EXPECT_EQ(label->text, "5");
    launch.relaunch();
    EXPECT_EQ(launch.prefs().getInt("TotalCoins"), 5);
}

TEST_F(CoinBalance, DeductHasNoLowerBound) {
    launch.prefs().setInt("TotalCoins", 40);
    start();
    coins->deductCoins(100);
    EXPECT_EQ(launch.prefs().getInt("TotalCoins"), -60);
    EXPECT_EQ(coins->totalCoins, -60);
    EXPECT_EQ(label->text, "-60");
}

TEST_F(CoinBalance, BalanceStopsAtThe32BitLimits) {
    start();
    struct Case {
        int stored;
        bool add;
        int amount;
        int expected;
    };
    // For example, kMax - 10 plus 10 lands exactly on kMax, while 0 minus kMin would be 2^31, one
    // above kMax, and is held at kMax.
    const Case cases[] = {
        {kMax - 10, true, 999999, kMax},
        {kMax, true, 1, kMax},
        {kMax - 10, true, 10, kMax},
        {kMin + 10, false, 999999, kMin},
        {kMin, false, kMin, 0},  // deducting the most negative amount adds 2^31, which fits
        {0, false, kMin, kMax},
        {-5, true, kMin, kMin},
    };
    for (const Case& c : cases) {
        // The store is rewritten while the counter runs, and the expected results follow from it:
        // each call starts from the stored value, not from the totalCoins the previous case left.
        launch.prefs().setInt("TotalCoins", c.stored);
        c.add ? coins->AddCoins(c.amount) : coins->deductCoins(c.amount);
        EXPECT_EQ(launch.prefs().getInt("TotalCoins"), c.expected) << c.stored << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(coins->totalCoins, c.expected);
    }
}

TEST_F(CoinBalance, ClearEmptiesTheWholeStore) {
    for (const char* key : {"TotalCoins", "MoneyInBank", "FirstGameRun", "InitialCarsSetupComplete", "ControllerType",
                            "Alpha", "car0Speed"})
        launch.prefs().setInt(key, 300);
    launch.prefs().setString("Car0Color", "Alpha_Orange");
    start();
    EXPECT_EQ(label->text, "300");
    coins->ClearCoins();
    EXPECT_TRUE(launch.prefs().keys().empty());
    EXPECT_EQ(coins->totalCoins, 0);
    EXPECT_EQ(label->text, "0");
    launch.relaunch();
    EXPECT_TRUE(launch.prefs().keys().empty());
}
