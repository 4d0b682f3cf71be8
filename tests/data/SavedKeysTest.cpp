/*
 * Pins down which preference keys the first-run values, the high scores and the tutorial counter
 * write, and when. The tests run against in-memory stores, so no engine or file is involved. A
 * recording store is used where the order of writes matters, and a plain one where just the final
 * values do. Key names are compared exactly, including their case.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/FirstRunValues.h"
#include "data/HighScore.h"
#include "data/TutorialCounter.h"

using datatest::RecordingPrefStore;
using Strings = std::vector<std::string>;

TEST(FirstRunValues, FreshStoreGetsEveryValueInOrderWithTheCallersLoopInTheMiddle) {
    RecordingPrefStore store;
    // The callback adds its marker to the same list as the recorded writes, so the marker's
    // position shows when it ran: after the high scores and before the first car key.
    FirstRunValues::Write(store, [&] { store.writes.push_back("(per-car values)"); });
    // The whole list is compared, so an extra, repeated or reordered write fails too. Car 0 is the
    // one car that starts out purchased.
    EXPECT_EQ(store.writes, (Strings{
                                "RatePopupDateTime=\"\"", "CanShowRatePopup=1", "CashDoubler=0", "RemoveAds=0",
                                "CityHighScore=0", "DesertHighScore=0", "JapanHighScore=0", "highwayHighScore=0",
                                "(per-car values)",
                                "iscar0Purchased=1", "car0Speed=25", "car0Handling=20", "car0Brakes=15",
                                "iscar1Purchased=0", "car1Speed=30", "car1Handling=35", "car1Brakes=20",
                                "iscar2Purchased=0", "car2Speed=55", "car2Handling=40", "car2Brakes=40",
                                "iscar3Purchased=0", "car3Speed=50", "car3Handling=30", "car3Brakes=35",
                                "iscar4Purchased=0", "car4Speed=70", "car4Handling=70", "car4Brakes=65",
                                "iscar5Purchased=0", "car5Speed=85", "car5Handling=75", "car5Brakes=80",
                                "InitialCarsSetupComplete=1",
                            }));
    // The starter values end at car 5.
    EXPECT_FALSE(store.hasKey("car6Speed"));
    EXPECT_FALSE(store.hasKey("iscar6Purchased"));
}

// The second Write treats a stored speed as the sign that a car is set up and leaves that car's
// keys alone. High scores, purchase flags such as RemoveAds and the popup keys are written again
// regardless.
TEST(FirstRunValues, ARepeatKeepsCarProgressButResetsTheRest) {
    eng::MemoryPrefStore store;
    FirstRunValues::Write(store);
    store.setInt("iscar2Purchased", 1);
    store.setInt("car2Speed", 60);
    store.setInt("car0Brakes", 30);
    store.setInt("highwayHighScore", 4321);
    store.setInt("CashDoubler", 1);
    store.setInt("RemoveAds", 1);
    store.setInt("CanShowRatePopup", 0);
    store.setString("RatePopupDateTime", "2024-01-01 10:00");
    // A car whose speed was never stored gets its starter values even if its other keys exist.
    store.deleteKey("car4Speed");
    store.setInt("iscar4Purchased", 1);

    FirstRunValues::Write(store);
    EXPECT_EQ(store.getInt("iscar2Purchased"), 1);
    EXPECT_EQ(store.getInt("car2Speed"), 60);
    EXPECT_EQ(store.getInt("car0Brakes"), 30);
    // Without car4Speed the car counts as new, so the purchase stored above is overwritten with 0
    // and the speed returns to 70.
    EXPECT_EQ(store.getInt("iscar4Purchased"), 0);
    EXPECT_EQ(store.getInt("car4Speed"), 70);
    EXPECT_EQ(store.getInt("highwayHighScore"), 0);
    EXPECT_EQ(store.getInt("CashDoubler"), 0);
    EXPECT_EQ(store.getInt("RemoveAds"), 0);
    EXPECT_EQ(store.getInt("CanShowRatePopup"), 1);
    // The default "x" would come back if the key were missing.
    EXPECT_EQ(store.getString("RatePopupDateTime", "x"), "");
}

TEST(HighScore, OnlyAStrictlyGreaterScoreIsStoredTruncated) {
    struct Case {
        const char* what;
        int stored;  // -1: no key
        float score;
        bool record;
        int after;  // -1: no key
    };
    // The comparison uses the full score, but the fraction is cut off when storing. So 1234.5
    // beats 1234 and is a record, while the stored number stays 1234. A missing key counts as 0,
    // so a score of 0 writes nothing, and 3.0e9 is held at the largest int.
    const Case cases[] = {
        {"first run on a level", -1, 12.9f, true, 12},
        {"first run scoring nothing", -1, 0.0f, false, -1},
        {"fraction above the best", 1234, 1235.2f, true, 1235},
        {"tie", 1234, 1234.0f, false, 1234},
        {"below", 1234, 900.0f, false, 1234},
        {"less than one above", 1234, 1234.5f, true, 1234},
        {"beyond the int range", 5, 3.0e9f, true, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::MemoryPrefStore store;
        if (c.stored >= 0) store.setInt("highwayHighScore", c.stored);
        EXPECT_EQ(HighScore::Submit(store, "highway", c.score), c.record);
        // A score that is no record must not create the key either.
        EXPECT_EQ(store.hasKey("highwayHighScore"), c.after >= 0);
        if (c.after >= 0) {
            EXPECT_EQ(store.getInt("highwayHighScore"), c.after);
        }
        // The level name goes into the key as given, with its small h.
        EXPECT_FALSE(store.hasKey("HighwayHighScore"));
    }
}

TEST(TutorialCounter, ShowsOnTheFirstThreeShowingsOnly) {
    eng::MemoryPrefStore store;
    std::vector<bool> shown;
    // Each call both answers and counts, so it must be made once per showing. Five calls give
    // three times true, and the count then stays at 3 instead of growing.
    for (int i = 0; i < 5; ++i) shown.push_back(TutorialCounter::TakeShowing(store, "TutorialShowTimes"));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(store.getInt("TutorialShowTimes"), 3);
    EXPECT_FALSE(store.hasKey("tiltPlayTimes"));
}
