/*
 * Drives a GamePlayController against a real engine object and checks traffic spawning,
 * checkpoints, scoring, displays, end-of-run cash and scene start-up. The GamePlay fixture keeps
 * the controller disabled, so each test writes the car's published state into CarController's
 * statics and calls a fixed step or a spawn method by hand. RunScene takes the other path: it
 * loads a named level and lets engine frames run the controller's own hooks. Both paths share
 * class-level statics that outlive any one engine, so these must be reset before a test relies on
 * them. Random outcomes are pinned by seeding the engine's generator, or accepted as a range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/SO_PlayerVehicles.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {

constexpr float dt = 0.02f;

// Resetting the registry does not remove event subscribers, so gameEnded is cleared separately;
// otherwise it could still hold a handler of a controller whose engine is gone.
void resetStatics() {
    eng::ClassStateRegistry::resetAll();
    CarController::gameEnded.clear();
}

// A seed whose first draw of range(lo, hi) is `want`.
std::uint32_t seedDrawing(int lo, int hi, int want) {
    // Brute force search: each candidate gets a fresh generator and only its first draw counts. A
    // caller must therefore seed just before the code whose first draw it wants to fix, and must
    // use the same lo and hi as that code.
    for (std::uint32_t seed = 1; seed < 200000; ++seed) {
        eng::Random r(seed);
        if (r.range(lo, hi) == want) return seed;
    }
    // Records a failure without stopping the test, so the caller carries on with seed 1 and may
    // report further mismatches that follow from this one.
    ADD_FAILURE() << "no seed draws " << want;
    return 1;
}

// Registers the templates a run scene needs: a traffic car (tagged), the
// checkpoint gate, the checkpoint pop-up (3D text with a body) and the first
// catalogue car (a plain object standing at the given local height).
void registerTemplates(eng::Engine& engine) {
    // The tag is what counts an instance as traffic, both for the tests' own counts and for the
    // live count held against TrafficLimit. The last argument gives the instance its name, with
    // "(Clone)" added.
    engine.resources().addPrefab("Traffic", [](eng::GameObject& o) { o.setTag("trafficCar"); }, "Sedan");
    engine.resources().addPrefab("checkpointWall", [](eng::GameObject&) {}, "checkpointWall");
    engine.resources().addPrefab(
        "CheckpointTextMesh",
        [](eng::GameObject& o) {
            o.addComponent<eng::TextMesh>();
            o.addComponent<eng::Rigidbody>();
        },
        "CheckpointTextMesh");
    engine.resources().addPrefab(
        "PlayerCars/Classic",
        [](eng::GameObject& o) {
            o.setTag("Player");
            // The height and z reappear in the start-up tests: 0.35 is expected as yStart and 40
            // as startPlayerCarPositionZ, from which the opening traffic is measured. Change them
            // together.
            o.transform().setLocalPosition(eng::Vec3(1, 0.35f, 40));
        },
        "Classic");
}

// The controller on "GameController", disabled so that frames do not run its
// hooks; tests call its steps directly.
struct GamePlay : ::testing::Test {
    eng::Engine engine;
    eng::GameObject* object = nullptr;
    GamePlayController* gc = nullptr;

    void SetUp() override {
        resetStatics();
        registerTemplates(engine);
        object = &engine.createObject("GameController");
        gc = &object->addComponent<GamePlayController>();
        gc->setEnabled(false);
        // With a single lane every spawn has x = 1.5, and a second timed spawn is bound to repeat
        // the lane of the first.
        gc->Lanes = {1.5f};
        gc->trafficCars = {engine.resources().prefab("Traffic")};
        gc->trafficCarDistance = 120;
        gc->trafficCarY = 0.4f;
        // A zero origin makes the travelled distance simply z / 1000 kilometres, so z = 2000 means
        // 2 km in the tests below.
        CarController::distanceToZeroOnZ = 0;
        CarController::thisPosition = eng::Vec3(0, 0, 0);
    }
    void TearDown() override { resetStatics(); }

    // The speed goes in through the static that the controller reads at each step, so it has to be
    // written before the call. Setting gc->ActualCarspeed instead would be overwritten by the
    // step.
    void step(float speed) {
        CarController::actualSpeed = speed;
        gc->onFixedUpdate();
    }
    void makeTraffic(int n) {
        for (int i = 0; i < n; ++i) engine.createObject("Parked").setTag("trafficCar");
    }
    eng::TextMesh& text(const char* name) {
        auto& t = engine.createObject(name).addComponent<eng::TextMesh>();
        return t;
    }
};

// ---------------------------------------------------------------- spawn timer

struct TierCase {
    // Tier held before the step, the speed fed in, and the tier expected afterwards. A differing
    // "before" tells a value that was kept from one that was set anew.
    int before;
    float speed;
    int after;
};

TEST_F(GamePlay, SpawnTierFollowsSpeedAndKeepsItOnTen14) {
    // Below 10 gives tier 1, between 10 and 14 tier 2, above 14 tier 3. Exactly 10 or 14 matches
    // no branch and keeps the old tier, which is why 14.0 appears twice: once from 1 and once from
    // 2, each unchanged.
    const std::vector<TierCase> cases = {
        {3, 9.99f, 1}, {3, 10.0f, 3}, {1, 10.01f, 2}, {1, 13.99f, 2},
        {1, 14.0f, 1}, {2, 14.0f, 2}, {1, 14.01f, 3}, {2, 0.0f, 1},
    };
    for (const TierCase& c : cases) {
        gc->SpawnsPerSecond = c.before;
        step(c.speed);
        EXPECT_EQ(gc->SpawnsPerSecond, c.after) << "speed " << c.speed;
        EXPECT_EQ(gc->ActualCarspeed, c.speed);
    }
}

TEST_F(GamePlay, TrafficLimitChangesOnlyInsideItsStrictWindows) {
    // An expected -1 means the limit was left alone. The open windows are 5 to 9 for 8 cars, 9 to
    // 12 for 14 and 12 to 16 for 18, so a speed of exactly 9 falls between two windows and changes
    // nothing.
    const std::vector<std::pair<float, float>> cases = {
        {4.0f, -1}, {5.0f, -1}, {5.01f, 8}, {8.99f, 8}, {9.0f, -1}, {9.01f, 14}, {11.99f, 14},
        {12.0f, -1}, {12.01f, 18}, {15.99f, 18}, {16.0f, -1}, {25.0f, -1},
    };
    makeTraffic(20);  // above every limit: nothing spawns
    for (const auto& [speed, limit] : cases) {
        gc->TrafficLimit = -1;  // nothing spawns below the live count either way
        gc->ActualCarspeed = speed;
        gc->generateTrafficCars();
        EXPECT_EQ(gc->TrafficLimit, limit) << "speed " << speed;
    }
    EXPECT_EQ(engine.countWithTag("trafficCar"), 20);
}

struct BurstCase {
    // Spawn tier, the number drawn from range(1, 100), and the burst size that draw must give.
    int tier;
    int draw;
    int cars;
};

TEST_F(GamePlay, BurstSizeFollowsTheDrawOfTheTier) {
    // Each pair of neighbouring draws straddles a threshold. In tier 2, for example, up to 30
    // gives one car, 31 to 70 two, 71 to 95 three and 96 upwards four; tier 1 stops at three cars.
    const std::vector<BurstCase> cases = {
        {1, 1, 1},  {1, 50, 1}, {1, 51, 2}, {1, 84, 2}, {1, 85, 3}, {1, 99, 3},
        {2, 30, 1}, {2, 31, 2}, {2, 70, 2}, {2, 71, 3}, {2, 95, 3}, {2, 96, 4}, {2, 99, 4},
        {3, 50, 1}, {3, 51, 2}, {3, 80, 2}, {3, 81, 3}, {3, 90, 3}, {3, 91, 4},
    };
    for (const BurstCase& c : cases) {
        // Clears the previous burst at once, so the count below is the size of this burst alone.
        for (eng::GameObject* o : engine.findGameObjectsWithTag("trafficCar")) engine.destroyImmediate(*o);
        gc->TrafficLimit = 100;
        // Speed 0 lies outside the limit windows, so the limit of 100 set above survives the call
        // and cannot block the burst.
        gc->ActualCarspeed = 0;
        gc->SpawnsPerSecond = c.tier;
        engine.random().setSeed(seedDrawing(1, 100, c.draw));
        gc->generateTrafficCars();
        EXPECT_EQ(engine.countWithTag("trafficCar"), c.cars) << "tier " << c.tier << " draw " << c.draw;
    }
}

TEST_F(GamePlay, TheLimitIsTestedOnceSoABurstMayOvershootIt) {
    gc->SpawnsPerSecond = 2;
    gc->ActualCarspeed = 14;  // limit 18

    // Exactly at the limit is already full: 18 live cars against a limit of 18 spawn nothing,
    // although the draw of 96 asks for four.
    makeTraffic(18);
    engine.random().setSeed(seedDrawing(1, 100, 96));
    gc->generateTrafficCars();
    EXPECT_EQ(gc->TrafficLimit, 18);
    EXPECT_EQ(engine.countWithTag("trafficCar"), 18);

    // Leaves 17 cars, one below the limit. The test passes and the whole burst of four goes out,
    // giving 17 + 4 = 21 rather than stopping at 18.
    engine.destroyImmediate(*engine.findWithTag("trafficCar"));
    // Seeded again so that the draw is 96 here regardless of how many numbers the first call took
    // from the generator.
    engine.random().setSeed(seedDrawing(1, 100, 96));
    gc->generateTrafficCars();
    EXPECT_EQ(engine.countWithTag("trafficCar"), 21);
}

TEST_F(GamePlay, TimedSpawnsInTheSameLaneGoExactly85BeyondTheBase) {
    CarController::thisPosition = eng::Vec3(0, 0, 100);
    gc->lastPickedLane = 0;  // not the lane: the first goes 60..79 beyond
    gc->SpawnATrafficCar();
    gc->SpawnATrafficCar();
    std::vector<eng::GameObject*> cars = engine.findGameObjectsWithTag("trafficCar");
    ASSERT_EQ(cars.size(), 2u);
    const eng::Vec3 first = cars[0]->transform().position();
    EXPECT_EQ(first.x, 1.5f);
    EXPECT_EQ(first.y, 0.4f);
    EXPECT_GE(first.z, 100 + 120 + 60);
    EXPECT_LE(first.z, 100 + 120 + 79);
    // The base is the car's z of 100 plus trafficCarDistance of 120, so 220. A repeated lane uses
    // the fixed 85 and lands at 305, which leaves 6 to 25 units to the first car at 280 to 299.
    EXPECT_EQ(cars[1]->transform().position(), eng::Vec3(1.5f, 0.4f, 100 + 120 + 85));
    EXPECT_EQ(gc->lastPickedLane, 1.5f);
}

TEST_F(GamePlay, TemplatesAreUsedInTurnAndWrap) {
    engine.resources().addPrefab("A", [](eng::GameObject& o) { o.setTag("trafficCar"); }, "A");
    engine.resources().addPrefab("B", [](eng::GameObject& o) { o.setTag("trafficCar"); }, "B");
    gc->trafficCars = {engine.resources().prefab("A"), engine.resources().prefab("B")};
    // Starting on the last of two templates makes the wrap happen at once: B, then index 0 for A,
    // then B again. The middle call is a start spawn, which shows that both spawn methods advance
    // the same index. The name check also relies on the tag search returning cars in creation
    // order.
    gc->nextCarSpawnIndex = 1;
    gc->SpawnATrafficCar();
    gc->SpawnCarsOnGameStart();
    gc->SpawnATrafficCar();
    std::vector<std::string> names;
    for (eng::GameObject* o : engine.findGameObjectsWithTag("trafficCar")) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"B(Clone)", "A(Clone)", "B(Clone)"}));
}

TEST_F(GamePlay, StartSpawnsStandNearThePlayerAndLeaveTheLastLane) {
    CarController::thisPosition = eng::Vec3(0, 0, 10);
    // 7 is not in Lanes, so any write to lastPickedLane by a start spawn would show up in the
    // final check.
    gc->lastPickedLane = 7;
    // Forty draws sample the random range. Start spawns stand 50 to 119 beyond the car at z = 10,
    // so 60 to 129, and do not add trafficCarDistance as timed spawns do.
    for (int i = 0; i < 40; ++i) gc->SpawnCarsOnGameStart();
    for (eng::GameObject* o : engine.findGameObjectsWithTag("trafficCar")) {
        const float z = o->transform().position().z;
        EXPECT_GE(z, 60);
        EXPECT_LE(z, 129);
    }
    EXPECT_EQ(gc->lastPickedLane, 7);
}

// ---------------------------------------------------------------- checkpoints

TEST_F(GamePlay, CheckpointPaysByTheSpeedAboveTen) {
    // Up to and including 10 the reward is a flat 100. Above it the reward is twenty times the
    // speed, truncated: 10.5 gives 210 and 12.34 gives 246.8, so 246.
    const std::vector<std::pair<float, int>> cases = {{10.0f, 100}, {10.5f, 210}, {3.0f, 100}, {12.34f, 246}};
    int cash = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto [speed, reward] = cases[i];
        CarController::thisPosition = eng::Vec3(0, 0, 2000.0f * static_cast<float>(i + 1));
        step(speed);
        cash += reward;
        EXPECT_EQ(gc->checkpointReward, reward) << "speed " << speed;
        EXPECT_EQ(GamePlayController::checkpointsCash, cash);
        EXPECT_EQ(GamePlayController::checkpointsCount, static_cast<int>(i + 1));
        // The offset is the next mark in kilometres. It starts at 2, so after the first checkpoint
        // (i = 0) it reads 4, and after the fourth it reads 10.
        EXPECT_EQ(GamePlayController::checkpointOffset, 2.0 * static_cast<double>(i + 2));
        ASSERT_TRUE(gc->checkpointText);
        EXPECT_EQ(gc->checkpointText->text, "Speed Bonus: +" + std::to_string(reward) + " $!");
    }
}

TEST_F(GamePlay, NoCheckpointJustShortOfTheMarkOrAfterTheCrash) {
    CarController::thisPosition = eng::Vec3(0, 0, 1999);
    step(12);
    EXPECT_EQ(GamePlayController::checkpointsCount, 0);

    // The car is now well past the 2 km mark, so the crash flag alone holds back the reward.
    CarController::hasCrashed = true;
    CarController::thisPosition = eng::Vec3(0, 0, 2500);
    step(12);
    EXPECT_EQ(GamePlayController::checkpointsCount, 0);
    EXPECT_EQ(GamePlayController::checkpointsCash, 0);
}

TEST_F(GamePlay, TheGateStartsTwoKilometresAheadAndJumpsAtEachCheckpoint) {
    gc->checkpointWall = engine.instantiate("checkpointWall");
    CarController::xStart = 271.5f;
    CarController::yStart = 0.3f;
    CarController::thisPosition = eng::Vec3(0, 0, 0);
    step(5);
    // The gate takes its x from xStart and stands 2 above yStart, hence 2.3. The offset already
    // names the place after this one, 4 km, while the gate itself is at 2 km.
    EXPECT_EQ(gc->checkpointWall->transform().position(), eng::Vec3(271.5f, 2.3f, 2000));
    EXPECT_EQ(gc->checkpointWallOffset, 4.0);

    CarController::thisPosition = eng::Vec3(0, 0, 1000);
    step(5);
    EXPECT_EQ(gc->checkpointWall->transform().position().z, 2000);

    CarController::thisPosition = eng::Vec3(0, 0, 2000);
    step(5);
    EXPECT_EQ(gc->checkpointWall->transform().position().z, 4000);
    EXPECT_EQ(gc->checkpointWallOffset, 6.0);
}

TEST_F(GamePlay, CheckpointPopUpFloatsFadesAndGoesAfterOneAndAHalfSeconds) {
    CarController::xStart = 2;
    CarController::thisPosition = eng::Vec3(0, 0.5f, 2000);
    CarController::playerVelocity = eng::Vec3(0, 0, 30);
    step(11);
    ASSERT_TRUE(gc->checkpointParticles);
    eng::GameObject& popUp = *gc->checkpointParticles;
    // The pop-up is centred on xStart rather than on the car's x of 0, 0.1 above the car and 15
    // ahead of it.
    EXPECT_EQ(popUp.transform().position(), eng::Vec3(2, 0.6f, 2015));
    // The same step already drives it.
    EXPECT_FLOAT_EQ(gc->checkpointText->color.a, 1 - dt * 0.25f);
    // One step adds dt * 14 = 0.28 upwards, while the forward speed is copied from the player so
    // that the text keeps its distance ahead.
    EXPECT_EQ(popUp.getComponent<eng::Rigidbody>()->velocity, eng::Vec3(0, dt * 14, 30));
    EXPECT_FALSE(gc->canGiveCheckpoint);

    // The controller is disabled, so these frames only run the engine's clock towards the delayed
    // destruction. 80 frames end at 1.33 s and 12 more at 1.53 s, on either side of the 1.5 s
    // lifetime; the reference then tests false.
    for (int i = 0; i < 80; ++i) engine.frame(1.0 / 60);  // 1.33 s
    EXPECT_TRUE(gc->checkpointParticles);
    for (int i = 0; i < 12; ++i) engine.frame(1.0 / 60);  // 1.53 s
    EXPECT_FALSE(gc->checkpointParticles);
}

// ---------------------------------------------------------------- score and displays

TEST_F(GamePlay, ScoreGrowsPerStepAndDoublesFromTheSecondHighSpeedStep) {
    step(5);
    EXPECT_EQ(GamePlayController::finalScore, 0);
    // Speed 9 scores but is not high speed, so it adds 9 / 15 = 0.6 without starting a stretch.
    step(9);
    EXPECT_FLOAT_EQ(GamePlayController::finalScore, 9.0f / 15);
    const float before = GamePlayController::finalScore;
    step(12);  // first high-speed step: single rate
    EXPECT_FLOAT_EQ(GamePlayController::finalScore, before + 12.0f / 15);
    step(12);
    // The two steps at 12 add 0.8 at the single rate and 1.6 at the double rate, together three
    // times 12 / 15.
    EXPECT_FLOAT_EQ(GamePlayController::finalScore, before + 12.0f / 15 * 3);
}

TEST_F(GamePlay, DroppingToTenEndsTheStretchAndTheCombo) {
    eng::TextMesh& hs = text("hs");
    gc->highSpeedText = &hs;
    eng::GameObject& badge = engine.createObject("HighSpeedUi");
    gc->HighSpeedUi = &badge;
    for (int i = 0; i < 5; ++i) step(12);
    EXPECT_FLOAT_EQ(gc->highSpeedBonusCounter, 5 * dt);
    EXPECT_EQ(hs.text, "0.10");
    EXPECT_TRUE(badge.activeSelf());
    CarController::resetOvertakesCounter = 3.5f;

    // Exactly 10 no longer counts as high speed. The step adds the finished stretch of 0.10 s to
    // totalHighSpeed before the counter is back at zero, and it also zeroes the running combo
    // timer.
    step(10);
    EXPECT_EQ(gc->highSpeedBonusCounter, 0);
    EXPECT_EQ(CarController::resetOvertakesCounter, 0);
    EXPECT_EQ(hs.text, "");
    EXPECT_FALSE(badge.activeSelf());
    EXPECT_FLOAT_EQ(GamePlayController::totalHighSpeed, 5 * dt);

    // A new stretch starts again at the single rate.
    const float before = GamePlayController::finalScore;
    step(12);
    EXPECT_FLOAT_EQ(GamePlayController::finalScore, before + 12.0f / 15);
}

TEST_F(GamePlay, HeadUpTextsAndPanelShowTheRun) {
    eng::GameObject& uiObject = engine.createObject("UI");
    UiGamePlay& ui = uiObject.addComponent<UiGamePlay>();
    ui.setEnabled(false);
    auto panelText = [&](const char* name) -> eng::Text& {
        return engine.createObject(name, &uiObject).addComponent<eng::Text>();
    };
    eng::Text& speed = panelText("Speed");
    eng::Text& distance = panelText("Distance");
    eng::Text& score = panelText("Score");
    eng::Text& overtakes = panelText("OverTakes");
    eng::Text& highSpeed = panelText("HighSpeed");
    ui.Ui.Texts.Speed = &speed;
    ui.Ui.Texts.Distance = &distance;
    ui.Ui.Texts.GamePlayScore = &score;
    ui.Ui.Texts.OverTakes = &overtakes;
    ui.Ui.Texts.HighSpeed = &highSpeed;
    eng::GameObject& comboPanel = engine.createObject("ComboPanel", &uiObject);
    eng::GameObject& highSpeedPanel = engine.createObject("HighSpeedPanel", &uiObject);
    ui.Ui.Panels.ComboOvertakes = &comboPanel;
    ui.Ui.Panels.HighSpeed = &highSpeedPanel;

    eng::TextMesh& speedText = text("speedText");
    eng::TextMesh& speedOut = text("speedTextOut");
    eng::TextMesh& distOut = text("distanceTextOut");
    eng::TextMesh& scoreText = text("scoreText");
    eng::TextMesh& kmh = text("textKmh");
    eng::TextMesh& combo = text("overtakesText");
    eng::TextMesh& textM = text("textM");
    textM.text = "m";
    gc->speedText = &speedText;
    gc->speedTextOut = &speedOut;
    gc->distanceTextOut = &distOut;
    gc->scoreText = &scoreText;
    gc->textKmh = &kmh;
    gc->overtakesText = &combo;
    gc->textM = &textM;
    eng::GameObject& comboBadge = engine.createObject("OvertakesUi");
    gc->OvertakesUi = &comboBadge;

    const eng::Color green = eng::Color::rgba8(24, 200, 24, 255);
    const eng::Color gold = eng::Color::rgba8(218, 184, 42, 255);

    // A string unrelated to the speed of 12.3 shows that the displays copy testDisplay instead of
    // formatting the speed themselves.
    CarController::testDisplay = "123";
    CarController::thisPosition = eng::Vec3(0, 0, 1250);
    CarController::overtakesCounter = 2;
    GamePlayController::finalScore = 41.99f;
    // Speed 12.3 is above the high-speed mark, which turns the texts green and starts a stretch of
    // one 0.02 s step. z = 1250 stays short of the 2 km mark, so no checkpoint joins in.
    step(12.3f);
    EXPECT_EQ(speedText.text, "123");
    EXPECT_EQ(speedOut.text, "123");
    EXPECT_EQ(speed.text(), "123");
    EXPECT_EQ(distOut.text, "1.25");
    EXPECT_EQ(distance.text(), "1.25");
    EXPECT_EQ(scoreText.text, "42");  // 41.99 + 0.82, truncated
    EXPECT_EQ(score.text(), "42");
    EXPECT_EQ(combo.text, "2");
    EXPECT_EQ(overtakes.text(), "2");
    EXPECT_TRUE(comboBadge.activeSelf());
    EXPECT_TRUE(comboPanel.activeSelf());
    EXPECT_EQ(highSpeed.text(), "0.02");
    EXPECT_TRUE(highSpeedPanel.activeSelf());
    for (const eng::Color& c : {speedText.color, kmh.color, scoreText.color, speed.color(), score.color()})
        EXPECT_EQ(c, green);
    EXPECT_EQ(speedOut.color, eng::Color::white());
    EXPECT_EQ(textM.text, "m");

    // A single overtake is not a combo, so its text and both badges vanish. Speed 8 ends the
    // high-speed stretch in the same step and turns the coloured texts gold.
    CarController::overtakesCounter = 1;
    step(8);
    EXPECT_EQ(combo.text, "");
    EXPECT_EQ(overtakes.text(), "");
    EXPECT_FALSE(comboBadge.activeSelf());
    EXPECT_FALSE(comboPanel.activeSelf());
    EXPECT_EQ(highSpeed.text(), "");
    EXPECT_FALSE(highSpeedPanel.activeSelf());
    for (const eng::Color& c : {speedText.color, kmh.color, scoreText.color, speed.color(), score.color()})
        EXPECT_EQ(c, gold);
}

TEST_F(GamePlay, AfterTheEndTheDistanceIsZeroAndTheRunKeepsItsFinalDistance) {
    eng::TextMesh& over = text("gameOverTxt");
    gc->gameOverTxt = &over;
    CarController::thisPosition = eng::Vec3(0, 0, 1500);
    step(8);
    EXPECT_DOUBLE_EQ(GamePlayController::distanceTravelled, 1.5);
    EXPECT_EQ(over.text, "");

    GamePlayController::isGameEnded = true;
    // The car rolls on to 1.6 km after the end. distTraveled drops to 0, but distanceTravelled
    // must stay at 1.5, the value of the last step before the end.
    CarController::thisPosition = eng::Vec3(0, 0, 1600);
    step(0);
    EXPECT_EQ(GamePlayController::distTraveled, 0);
    EXPECT_DOUBLE_EQ(GamePlayController::distanceTravelled, 1.5);
    EXPECT_EQ(over.text, "GAME OVER :(");
}

// ---------------------------------------------------------------- end of run

struct CashCase {
    // Inputs first: distance, seconds at high speed, overtakes, checkpoint cash and the
    // CashDoubler setting. The last row of fields holds the expected amounts.
    double km;
    float highSpeed;
    float overtakes;
    int checkpoints;
    int doubler;
    int distanceCash, highSpeedCash, overtakesCash, total;
};

TEST_F(GamePlay, EndOfRunCashTruncatesTheSumOnceAndDoublesWithTheDoubler) {
    const std::vector<CashCase> cases = {
        {1.2345, 12.345f, 7, 310, 0, 123, 61, 70, 565},
        {1.2345, 12.345f, 7, 310, 1, 123, 61, 70, 1130},
        {1.2345, 12.345f, 7, 310, 2, 123, 61, 70, 565},
        // The parts make 11, but 1.99 + 1.995 + 9.6 = 13.585 truncates to 13.
        {0.0199, 0.399f, 0.96f, 0, 0, 1, 1, 9, 13},
    };
    eng::GameObject& menu = engine.createObject("EndMenu");
    menu.setActive(false);
    eng::GameObject& hud = engine.createObject("InGameUI");
    gc->gameEndMenu = &menu;
    gc->inGameUI = &hud;
    gc->setEnabled(true);  // subscribes to gameEnded
    for (const CashCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "km " << c.km << " doubler " << c.doubler);
        engine.prefs().setInt("CashDoubler", c.doubler);
        // Begins a new run for each row, which starts the repeating traffic timer again; the end
        // of the previous row had cancelled it.
        gc->OnGameStart();
        EXPECT_TRUE(gc->isInvoking("generateTrafficCars"));
        GamePlayController::distTraveled = c.km;
        GamePlayController::totalHighSpeed = c.highSpeed;
        GamePlayController::totalOvertakes = c.overtakes;
        GamePlayController::checkpointsCash = c.checkpoints;
        // The cash is worked out by the handler subscribed through setEnabled(true), and it has
        // finished by the time raise returns. The totals above must therefore be in place first.
        CarController::gameEnded.raise(nullptr, {});
        EXPECT_EQ(GamePlayController::distanceCash, c.distanceCash);
        EXPECT_EQ(GamePlayController::highSpeedCash, c.highSpeedCash);
        EXPECT_EQ(GamePlayController::overtakesCash, c.overtakesCash);
        EXPECT_EQ(GamePlayController::totalCash, c.total);
        EXPECT_TRUE(gc->alreadySetEndScoreStats);
        EXPECT_FALSE(gc->isInvoking("generateTrafficCars"));
        EXPECT_FALSE(hud.activeSelf());
        EXPECT_TRUE(menu.activeSelf());
    }
}

TEST_F(GamePlay, ListensToTheEndOnlyWhileActive) {
    gc->setEnabled(true);
    EXPECT_EQ(CarController::gameEnded.subscriberCount(), 1u);
    // Set while enabled to show that enabling the controller again clears the flag, besides
    // subscribing exactly once more.
    GamePlayController::isGameEnded = true;
    gc->setEnabled(false);
    EXPECT_EQ(CarController::gameEnded.subscriberCount(), 0u);
    gc->setEnabled(true);
    EXPECT_EQ(CarController::gameEnded.subscriberCount(), 1u);
    EXPECT_FALSE(GamePlayController::isGameEnded);
}

// ---------------------------------------------------------------- a run scene

struct Bounds {
    // Scene name, then the expected left and right limits and the starting x. The starting height
    // is not listed because it comes from the car template.
    const char* scene;
    float left, right, start;
};

// Builds a level named `scene` with the controller, a placeholder car and the
// chase camera, and runs its first frame.
struct RunScene {
    eng::Engine engine;
    GamePlayController* gc = nullptr;
    eng::Ref<eng::GameObject> placeholder;
    carCamera* camera = nullptr;

    explicit RunScene(const std::string& scene) {
        registerTemplates(engine);
        // The builder captures this and fills in the pointers while the scene loads, so they are
        // usable only after loadSceneNow below.
        engine.scenes().add(scene, [this](eng::Engine& e) {
            eng::GameObject& camObject = e.createObject("Main Camera");
            camObject.setTag("MainCamera");
            camObject.addComponent<eng::Camera>();
            camera = &camObject.addComponent<carCamera>();
            placeholder = &e.createObject("PlayerPlaceholder");
            eng::GameObject& hud = e.createObject("InGameUI");
            // Starts hidden so that a test can see OnGameStart switch it on.
            hud.setActive(false);
            eng::GameObject& object = e.createObject("GameController");
            gc = &object.addComponent<GamePlayController>();
            gc->Lanes = {270, 271, 272, 273};
            gc->trafficCars = {e.resources().prefab("Traffic")};
            gc->trafficCarY = 0.2f;
            // Well above the nine opening cars, so the first timed burst is not held back by the
            // limit.
            gc->TrafficLimit = 40;
            gc->SpawnsPerSecond = 1;
            // The controller swaps this object for the catalogue car during start-up. The
            // placeholder is destroyed, and playerObj then refers to the new car.
            gc->playerObj = placeholder;
            gc->inGameUI = &hud;
        });
        engine.loadSceneNow(scene);
        // One frame lets the start-up hooks run, so the car, camera target, gate and opening
        // traffic exist when the constructor returns.
        engine.frame(1.0 / 60);
    }
};

TEST(GamePlayStart, CreatesTheCarPlacesTrafficAndTheGate) {
    resetStatics();
    CarController::thisPosition = eng::Vec3(0, 0, -500);  // stale: placement uses the new car
    RunScene run("highway");
    GamePlayController& gc = *run.gc;
    ASSERT_TRUE(gc.playerObj);
    EXPECT_EQ(gc.playerObj->name(), "Classic(Clone)");
    EXPECT_FALSE(run.placeholder);
    EXPECT_EQ(gc.trafficCarDistance, 120);
    EXPECT_EQ(gc.startPlayerCarPositionZ, 40);
    EXPECT_EQ(run.camera->targetTrans.get(), gc.playerObj.get());
    EXPECT_EQ(gc.camScript.get(), run.camera);
    EXPECT_TRUE(gc.checkpointWall);
    EXPECT_EQ(GamePlayController::LanesForLaneChange, gc.Lanes);

    const std::vector<eng::GameObject*> cars = run.engine.findGameObjectsWithTag("trafficCar");
    ASSERT_EQ(cars.size(), 9u);
    for (eng::GameObject* car : cars) {
        const eng::Vec3 p = car->transform().position();
        EXPECT_TRUE(p.x == 270 || p.x == 271 || p.x == 272 || p.x == 273) << p.x;
        EXPECT_EQ(p.y, 0.2f);
        EXPECT_GE(p.z, 40 + 50);
        EXPECT_LE(p.z, 40 + 119);
    }

    // No timed traffic before the run is started.
    for (int i = 0; i < 60; ++i) run.engine.frame(1.0 / 60);
    EXPECT_EQ(run.engine.countWithTag("trafficCar"), 9);

    run.engine.sendMessage(*run.engine.find("GameController"), "OnGameStart");
    EXPECT_TRUE(gc.inGameUI->activeSelf());
    for (int i = 0; i < 47; ++i) run.engine.frame(1.0 / 60);  // 0.78 s
    EXPECT_EQ(run.engine.countWithTag("trafficCar"), 9);
    // The first timed burst falls between frame 47 and frame 50 after the start message. Its size
    // is random, so the check asks for more than nine cars and not for an exact number.
    for (int i = 0; i < 3; ++i) run.engine.frame(1.0 / 60);  // 0.83 s
    EXPECT_GT(run.engine.countWithTag("trafficCar"), 9);
    // Plain tests have no TearDown, so the statics are reset by hand for whatever test runs next.
    resetStatics();
}

TEST(GamePlayStart, LevelBoundsComeFromTheSceneName) {
    const std::vector<Bounds> table = {
        {"highway", 268.328f, 274.563f, 271.5f},        {"City", -89.683f, -82.957f, -86.447f},
        {"Desert", -2.9f, 3.1f, 0.21f},                 {"Japan", -3.0f, 3.25f, 0.21f},
        {"MidNightCity", -89.683f, -82.957f, -86.447f}, {"CompleteCity", -89.683f, -82.957f, -86.447f},
        {"Desert_new", -2.9f, 3.1f, 0.21f},             {"Desert_Egypt", -2.9f, 3.1f, 0.21f},
        {"Snow", -3.0f, 3.25f, 0.21f},
    };
    for (const Bounds& b : table) {
        SCOPED_TRACE(b.scene);
        // Without a reset for each row, a scene that set nothing could pass on bounds left by the
        // row before, as several rows share the same values.
        resetStatics();
        RunScene run(b.scene);
        EXPECT_EQ(CarController::xLimitLeft, b.left);
        EXPECT_EQ(CarController::xLimitRight, b.right);
        EXPECT_EQ(CarController::xStart, b.start);
        EXPECT_EQ(CarController::yStart, 0.35f);
    }

    // Any other name leaves the bounds as they were.
    resetStatics();
    CarController::xLimitLeft = 1;
    CarController::xLimitRight = 2;
    CarController::xStart = 3;
    CarController::yStart = 4;
    // Resembles "highway" but is not equal to it, so a match by prefix would be caught. The four
    // distinct values set above must all survive, including yStart, although a car was still
    // created at height 0.35.
    RunScene other("highway2");
    EXPECT_EQ(CarController::xLimitLeft, 1);
    EXPECT_EQ(CarController::xLimitRight, 2);
    EXPECT_EQ(CarController::xStart, 3);
    EXPECT_EQ(CarController::yStart, 4);
    resetStatics();
}

}  // namespace
