/*
 * Exercises trafficCar from its start through overtakes, lane changes, speed and contacts, and
 * then two small helpers, the height corrector and the destroyer. A car reads the player's
 * position, speed and camera mode from static fields, so a test sets those, builds a car and calls
 * its hooks by hand; this gives exact numbers for a single step. Whole frames run only where
 * timing, set-up or removal at the end of a frame matters. Because the statics outlive an engine,
 * the fixture resets them before and after each test, and loops destroy their cars so that one
 * case does not disturb the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/Destroyer.h"
#include "run/GamePlayController.h"
#include "run/LightChange.h"
#include "run/TrafficHeightCorrector.h"
#include "run/carCamera.h"
#include "run/trafficCar.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {

// The step length used in the expected values; hooks called by hand are expected to move a car by
// this much time.
constexpr float dt = 0.02f;
const std::vector<float> kLanes = {0, 3, 6, 9};

// Puts the registered static fields back, counters and player state among them, which would
// otherwise carry over into the next test.
void resetStatics() {
    eng::ClassStateRegistry::resetAll();
}

// Traffic cars built by hand; tests call their hooks directly unless they run frames.
struct Traffic : ::testing::Test {
    eng::Engine engine;

    void SetUp() override {
        resetStatics();
        // Set after the reset, which would undo it, and before a car starts, because the start
        // takes over these lanes.
        GamePlayController::LanesForLaneChange = kLanes;
        CarController::thisPosition = eng::Vec3(0, 0, 0);
        CarController::actualSpeed = 0;
    }
    void TearDown() override { resetStatics(); }

    trafficCar& make(const std::string& name, const eng::Vec3& at, bool lights = false) {
        eng::GameObject& o = engine.createObject(name);
        o.setTag("trafficCar");
        o.transform().setPosition(at);
        // The lights go on before the car, so they are already there when ready() runs the start;
        // tests then reach them through CarLaneLights.
        if (lights) o.addComponent<LightChange>();
        return o.addComponent<trafficCar>();
    }
    // Set up as before its first frame, then made deterministic.
    trafficCar& ready(const std::string& name, const eng::Vec3& at, bool lights = false) {
        trafficCar& car = make(name, at, lights);
        car.onStart();
        // A value that is not a multiple of four keeps the car in its lane, so a car moves
        // sideways only in tests that ask for it.
        car.RandomizerForLaneChange = 1;
        return car;
    }
    static eng::Vec3 pos(const trafficCar& car) { return car.transform().position(); }

    // The shared sound controller holding the overtake pop-up: a 3D text with a body.
    void popUpTemplate() {
        // A pop-up made from this prefab needs both parts: the text carries the amount and the
        // fade, the body the upward velocity.
        engine.resources().addPrefab(
            "PopUp",
            [](eng::GameObject& o) {
                o.addComponent<eng::TextMesh>();
                o.addComponent<eng::Rigidbody>();
            },
            "OvertakePopUp");
        SoundController& sound = engine.createObject("Sounds").addComponent<SoundController>();
        // Disabled so that frames do not run its hooks; Static is therefore set by hand below.
        sound.setEnabled(false);
        sound.overtakePopUpPrefab = engine.resources().prefab("PopUp");
        SoundController::Static = &sound;
    }
    std::vector<eng::TextMesh*> popUps() { return engine.findObjectsOfType<eng::TextMesh>(); }
};

// ---------------------------------------------------------------- set-up

TEST_F(Traffic, StartSpeedByTheLaneItStandsOn) {
    // An x of 4.5 lies between lanes, so the car keeps its default speed of 10. Other tests use
    // that place when they need a speed free of the lane's influence.
    const std::vector<std::pair<float, float>> cases = {{0, 1.5f}, {3, 7}, {6, 12}, {9, 3}, {4.5f, 10}};
    for (const auto& [x, speed] : cases) {
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(x, 0, 50));
        EXPECT_FLOAT_EQ(car.speed, speed) << "x " << x;
        EXPECT_EQ(car.OriginalSpeed, 10);
        EXPECT_EQ(car.Lanes, kLanes);
        EXPECT_TRUE(car.gameObject().getComponent<eng::Rigidbody>()->isFrozen(eng::Rigidbody::FreezeAll));
    }
}

TEST_F(Traffic, FreeLengthByCarTypeLaterFragmentsWin) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"TrailerAttach(Clone)", 15}, {"SmallCar_2(Clone)", 12}, {"SchoolBus(Clone)", 15},
        {"Police-Car(Clone)", 11},    {"Pickup(Clone)", 11.5f},  {"IceCreamtruck(Clone)", 12},
        {"DeliveryVan(Clone)", 12},   {"DeliverySemi(Clone)", 12.5f}, {"CityBus(Clone)", 15},
        {"Armored(Clone)", 11},       {"Ambulance(Clone)", 12},  {"Sedan(Clone)", 9},
    };
    for (const auto& [name, interval] : cases) {
        trafficCar& car = make(name, eng::Vec3(0, 0, 50));
        // Has to come before the start, which replaces it by car type; the Sedan is the row that
        // ends with this same 9.
        car.CustomDelimiterInterval = 9;  // the template's value
        car.onStart();
        EXPECT_EQ(car.CustomDelimiterInterval, interval) << name;
    }
}

// ---------------------------------------------------------------- overtakes

struct WindowCase {
    float speed;
    float dx, dz;  // player minus car
    bool truck;
    bool counted;
};

TEST_F(Traffic, OvertakeCountsOnlyInsideTheCloseWindowAboveSpeedTen) {
    // The player must already be ahead of the car: 2.5 m is too little, 2.7 and 3.9 count, 4.1 is
    // too much. Sideways the limit is 1.55 m either way, or 2 for the truck, and a speed of
    // exactly 10 is not enough.
    const std::vector<WindowCase> cases = {
        {10.0f, 0, 3, false, false},   {10.01f, 0, 3, false, true}, {12, 0, 2.5f, false, false},
        {12, 0, 2.7f, false, true},    {12, 0, 3.9f, false, true},  {12, 0, 4.1f, false, false},
        {12, 1.5f, 3, false, true},    {12, 1.6f, 3, false, false}, {12, -1.5f, 3, false, true},
        {12, 1.9f, 3, true, true},     {12, 2.1f, 3, true, false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dx " << c.dx << " dz " << c.dz
                                        << (c.truck ? " truck" : ""));
        resetStatics();
        GamePlayController::LanesForLaneChange = kLanes;
        CarController::carName = c.truck ? "Truck" : "Classic";
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
        CarController::thisPosition = eng::Vec3(3 + c.dx, 0, 100 + c.dz);
        car.onFixedUpdate();  // the truck widens the window from the first step
        // The fixed step moved the car forward, which would spoil the distances of the row, so it
        // is put back.
        car.transform().setPosition(eng::Vec3(3, 0, 100));
        EXPECT_FLOAT_EQ(car.trafficCarOvertakeOffset, c.truck ? 2.0f : 1.55f);

        CarController::actualSpeed = c.speed;
        car.onUpdate();
        // The player is still inside the window, so without the incrementedOvertakesCounter mark
        // this second update would count the car again.
        car.onUpdate();  // once per car
        EXPECT_EQ(CarController::overtakesCounter, c.counted ? 1 : 0);
        EXPECT_EQ(GamePlayController::totalOvertakes, c.counted ? 1.0f : 0.0f);
        EXPECT_EQ(car.incrementedOvertakesCounter, c.counted);
        EXPECT_EQ(CarController::resetOvertakesCounter, c.counted ? 3.5f : 0.0f);
        engine.destroyImmediate(car.gameObject());
    }
}

struct BonusCase {
    int comboBefore;
    float speed;
    float upgrade;
    std::string text;
    float score;
};

TEST_F(Traffic, BonusIsTheSmallerOfComboAndSpeedRateButTheScoreTakesTheCombo) {
    popUpTemplate();
    // The combo rate is 100 times the count after this overtake. The speed rate is 130 x N - 1200
    // + 12 x upgrade, where N is the rounded speed. In the second row that is 130 x 11 - 1200 =
    // 230 against a combo of 500, so the text shows +230 while the score still gains 500.
    const std::vector<BonusCase> cases = {
        {2, 14, 50, "+300", 300},  // min(300, -600 + 1820)
        {4, 11, 0, "+230", 500},   // min(500, -1200 + 1430)
        {3, 10.5f, 20, "+340", 400},   // N = 10, half to even: min(400, -960 + 1300)
        {5, 11.5f, 15, "+540", 600},   // N = 12: min(600, -1020 + 1560)
    };
    // This mode makes just the outline text, which is the one read below.
    carCamera::cameraMode = 3;
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.comboBefore << " speed " << c.speed);
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
        CarController::thisPosition = eng::Vec3(3, 0.5f, 103);
        CarController::overtakesCounter = c.comboBefore;
        CarController::accelerationFactor = c.upgrade;
        CarController::actualSpeed = c.speed;
        // Starting from 1000 shows that the bonus is added to the score and does not replace it.
        GamePlayController::finalScore = 1000;
        car.onUpdate();
        EXPECT_EQ(CarController::overtakesCounter, c.comboBefore + 1);
        EXPECT_FLOAT_EQ(GamePlayController::finalScore, 1000 + c.score);
        ASSERT_TRUE(car.outlineCurrentText);
        EXPECT_EQ(car.outlineCurrentText->text, c.text);
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(Traffic, PopUpsFollowTheCameraMode) {
    popUpTemplate();
    CarController::actualSpeed = 12;
    CarController::accelerationFactor = 50;
    // The player's x differs from the car's, and the pop-ups are expected at the car's 3. Height
    // and depth are offsets from the player: here y stays 0.5 and z is 103 + 4.
    CarController::thisPosition = eng::Vec3(3.2f, 0.5f, 103);

    carCamera::cameraMode = 3;
    trafficCar& third = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
    third.onUpdate();
    ASSERT_EQ(popUps().size(), 1u);
    EXPECT_EQ(third.overtakeParticles2->transform().position(), eng::Vec3(3, 0.5f, 107));
    EXPECT_EQ(third.outlineCurrentText->fontSize, 15);
    EXPECT_FALSE(third.overtakeParticles);
    // The pop-up outlives its car, so it is removed here to keep the count of two below exact.
    engine.destroyImmediate(*third.overtakeParticles2);

    struct ModeCase {
        int mode;
        float depth, lift;
    };
    // Two texts appear in these modes. The black one lies at the given depth, and the outline one
    // is higher by the lift at a depth of 2, so in mode 1 they stand at 105.002 and 105.
    for (const ModeCase& m : {ModeCase{1, 2.002f, 0.06f}, ModeCase{2, 2.2f, 0.07f}}) {
        SCOPED_TRACE(m.mode);
        carCamera::cameraMode = m.mode;
        // Brings the combo back to 1, which makes the bonus 100; the speed rate of 960 is far
        // larger and does not limit it.
        CarController::overtakesCounter = 0;
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
        car.onUpdate();
        ASSERT_EQ(popUps().size(), 2u);
        EXPECT_EQ(car.overtakeParticles->transform().position(), eng::Vec3(3, 1.0f, 103 + m.depth));
        EXPECT_EQ(car.overtakeParticles2->transform().position(), eng::Vec3(3, 1.0f + m.lift, 105));
        EXPECT_EQ(car.currentText->color, eng::Color::black());
        EXPECT_EQ(car.currentText->text, "+100");
        EXPECT_EQ(car.outlineCurrentText->text, "+100");
        engine.destroyImmediate(*car.overtakeParticles);
        engine.destroyImmediate(*car.overtakeParticles2);
    }

    carCamera::cameraMode = 0;
    CarController::overtakesCounter = 0;
    trafficCar& none = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
    // The overtake still counts in mode 0, only without any text.
    none.onUpdate();
    EXPECT_EQ(CarController::overtakesCounter, 1);
    EXPECT_TRUE(popUps().empty());
}

TEST_F(Traffic, PopUpsRiseFadeAndGoAfterPointEightSeconds) {
    popUpTemplate();
    CarController::actualSpeed = 12;
    CarController::thisPosition = eng::Vec3(3, 0.5f, 103);
    CarController::playerVelocity = eng::Vec3(0, 0, 25);
    carCamera::cameraMode = 2;
    trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 100));
    car.onUpdate();
    car.setEnabled(false);  // frames only age the pop-ups
    // Gives the engine a frame time of 1/60, which the next update uses for the fade and the rise.
    engine.frame(1.0 / 60);

    car.onUpdate();  // frame time 1/60
    const float t = 1.0f / 60;
    EXPECT_FLOAT_EQ(car.currentText->color.a, 1 - t);
    EXPECT_FLOAT_EQ(car.outlineCurrentText->color.a, 1 - t);
    const eng::Vec3 v = car.overtakeParticles->getComponent<eng::Rigidbody>()->velocity;
    // The rise is 14 times the frame time, about 0.23, while z takes the player's 25 so that the
    // text keeps pace with it.
    EXPECT_FLOAT_EQ(v.y, t * 14);
    EXPECT_EQ(v.z, 25);
    EXPECT_EQ(car.overtakeParticles2->getComponent<eng::Rigidbody>()->velocity, v);

    // With the frame above this makes 46 frames, just short of the 0.8 s life; three more bring it
    // to 49, just past.
    for (int i = 0; i < 45; ++i) engine.frame(1.0 / 60);  // 0.77 s
    EXPECT_EQ(popUps().size(), 2u);
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);  // 0.82 s
    EXPECT_TRUE(popUps().empty());
}

// ---------------------------------------------------------------- lane change

struct LaneCase {
    int lane;
    int R;
    int target;
    bool left, right;
};

TEST_F(Traffic, LaneChangeTargetsTheNeighbourByLaneAndPreference) {
    // R chooses the side, 0 for left and 1 for right. The outer lanes have one neighbour, so R is
    // ignored there: lane 0 goes to 1 and lane 3 to 2 either way.
    const std::vector<LaneCase> cases = {
        {0, 0, 1, false, true}, {0, 1, 1, false, true}, {1, 0, 0, true, false}, {1, 1, 2, false, true},
        {2, 0, 1, true, false}, {2, 1, 3, false, true}, {3, 0, 2, true, false}, {3, 1, 2, true, false},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << " R " << c.R);
        const float x0 = kLanes[static_cast<std::size_t>(c.lane)];
        const float target = kLanes[static_cast<std::size_t>(c.target)];
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(x0, 0, 20), true);
        // A car in the target lane but 280 m ahead, so the search for close traffic has something
        // to look at and still finds the lane clear.
        trafficCar& far = ready("Sedan(Clone)", eng::Vec3(target, 0, 300));
        car.R = c.R;
        car.RandomizerForLaneChange = 12;
        car.LaneChangeDelay = 5;  // forced anyway: within 28 m of the player
        car.onFixedUpdate();
        EXPECT_EQ(car.PickedLaneX, target);
        EXPECT_TRUE(car.CarLaneLights->LightActivator);
        EXPECT_EQ(car.CarLaneLights->LeftLane, c.left);
        EXPECT_EQ(car.CarLaneLights->RightLane, c.right);
        // One step covers the distance times dt x 0.5, a hundredth of it: from 3 towards 6 the car
        // comes to 3.03.
        EXPECT_FLOAT_EQ(pos(car).x, x0 + (target - x0) * dt * 0.5f);
        engine.destroyImmediate(car.gameObject());
        // Left in place, this car would be seen by the next row's check for close traffic.
        engine.destroyImmediate(far.gameObject());
    }
}

TEST_F(Traffic, OnlyMultiplesOfFourChangeLane) {
    // Even values that are not multiples of four (2, 6, 98) stay in lane too.
    for (int randomizer : {4, 12, 96, 2, 6, 98, 13, 1, 99}) {
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 20));
        car.R = 1;
        car.RandomizerForLaneChange = randomizer;
        // At 20 m from the player the change is forced, so one step is enough to tell whether the
        // car moves at all.
        car.onFixedUpdate();
        EXPECT_EQ(pos(car).x != 3, randomizer % 4 == 0) << randomizer;
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(Traffic, LaneChangeWaitsForTheFreeLengthOfItsType) {
    struct Case {
        const char* name;
        float otherDz;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"SchoolBus(Clone)", 14, false}, {"SchoolBus(Clone)", -14, false}, {"SchoolBus(Clone)", 15.5f, true},
        {"SmallCar(Clone)", 14, true},   {"SmallCar(Clone)", -11.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " other at " << c.otherDz);
        trafficCar& car = ready(c.name, eng::Vec3(3, 0, 20));
        // Placed in lane 6, the one that R = 1 picks from lane 3. The free length holds in both
        // directions: a bus needs 15 m, so 14 ahead or behind blocks it, while the small car with
        // its 12 m passes at 14 and is blocked at 11.5 behind.
        trafficCar& other = ready("Sedan(Clone)", eng::Vec3(6, 0, 20 + c.otherDz));
        car.R = 1;
        car.RandomizerForLaneChange = 12;
        car.onFixedUpdate();
        EXPECT_EQ(car.CloseCars, !c.moves);
        EXPECT_EQ(pos(car).x != 3, c.moves);
        engine.destroyImmediate(car.gameObject());
        engine.destroyImmediate(other.gameObject());
    }
}

TEST_F(Traffic, TheChangeWaitsForItsDelayThenSnapsOntoTheLaneOnce) {
    trafficCar& car = ready("Sedan(Clone)", eng::Vec3(3, 0, 50), true);
    trafficCar& far = ready("Sedan(Clone)", eng::Vec3(9, 0, 400));
    car.R = 1;
    car.RandomizerForLaneChange = 8;
    // Falls between two steps: four steps make 0.08 s and must not move the car, the fifth makes
    // 0.10 s and does.
    car.LaneChangeDelay = 0.09f;
    // The player keeps 50 m behind: between 28 and 75 the delay runs.
    auto stepKeepingDistance = [&] {
        // The car drives forward on its own, so the player is placed anew before each step;
        // otherwise the distance would drift.
        CarController::thisPosition = eng::Vec3(0, 0, pos(car).z - 50);
        car.onFixedUpdate();
    };
    for (int i = 0; i < 4; ++i) stepKeepingDistance();  // 0.08 s
    EXPECT_EQ(pos(car).x, 3);
    stepKeepingDistance();
    EXPECT_GT(pos(car).x, 3);

    // Another 4 s, so the indicators have gone off and Moving is cleared, though the car has not
    // yet reached its lane.
    for (int i = 0; i < 200; ++i) stepKeepingDistance();  // past the delay + 3 s
    EXPECT_FALSE(car.CarLaneLights->LightActivator);
    EXPECT_FALSE(car.Moving);
    EXPECT_LT(pos(car).x, 6);

    // The bound ends the loop if the snap fails to come, so the test fails on the next check and
    // does not hang.
    for (int i = 0; i < 1500 && !car.changedLanes; ++i) stepKeepingDistance();
    EXPECT_TRUE(car.changedLanes);
    // An exact comparison on purpose: the steps shrink as the gap closes, so landing on 6 itself
    // shows the snap.
    EXPECT_EQ(pos(car).x, 6);
    (void)far;
}

TEST_F(Traffic, WithNoOtherTrafficTheTargetLaneIsClear) {
    trafficCar& car = ready("Sedan(Clone)", eng::Vec3(0, 0, 20));
    // Twelve allows the change; with no other car in the scene there is no neighbour to measure
    // against, and the change must still go ahead.
    car.RandomizerForLaneChange = 12;
    car.onFixedUpdate();
    EXPECT_EQ(car.PickedLaneX, 3);
    EXPECT_GT(pos(car).x, 0);
}

// ---------------------------------------------------------------- speed

TEST_F(Traffic, ReferenceSpeedAndItsPullAfterTenSeconds) {
    CarController::actualSpeed = 30;
    trafficCar& early = ready("Sedan(Clone)", eng::Vec3(4.5f, 0, 50));  // between lanes: no lane pull
    early.onFixedUpdate();
    // In the first ten seconds the reference is already computed, half of the player's 30, but it
    // does not yet act on the car, whose speed stays at 10.
    EXPECT_EQ(early.actualTrafficCarSpeed, 15);
    EXPECT_EQ(early.speed, 10);
    engine.destroyImmediate(early.gameObject());

    CarController::thisPosition = eng::Vec3(0, 0, -1000);
    // 101 frames of 0.1 s, since the check below needs more than 10 s and not exactly ten.
    for (int i = 0; i < 101; ++i) engine.frame(0.1);
    ASSERT_GT(engine.time().timeSinceLevelLoad(), 10);
    CarController::thisPosition = eng::Vec3(0, 0, 0);

    struct Case {
        bool accelerating, braking;
        float t;
    };
    // The speed moves from 10 towards the reference of 16 by the factor t. A full step gives
    // 10.12; braking alone slows the pull twentyfold to 10.006. With both flags set acceleration
    // wins, and with neither the full step applies.
    for (const Case& c : {Case{true, false, dt}, Case{false, true, dt / 20}, Case{true, true, dt}, Case{false, false, dt}}) {
        AccelerationIndicator::isAccelerating = c.accelerating;
        UiGamePlay::IsBrakesOn = c.braking;
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(4.5f, 0, 50));
        car.onFixedUpdate();
        EXPECT_EQ(car.actualTrafficCarSpeed, 16);
        EXPECT_FLOAT_EQ(car.speed, 10 + 6 * c.t) << c.accelerating << c.braking;
        // The car advances by the new speed over 40, so the pull must come before the move in a
        // step: 10.12 gives 0.253 m.
        EXPECT_FLOAT_EQ(pos(car).z, 50 + car.speed / 40);
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(Traffic, DestroysItselfMoreThanSevenMetresBehindThePlayer) {
    for (const auto& [behind, survives] : {std::pair{6.9f, true}, std::pair{7.1f, false}}) {
        // Held through a Ref because the car may be gone after the frame; a plain reference would
        // then dangle.
        eng::Ref<trafficCar> car = &make("Sedan(Clone)", eng::Vec3(0, 0, 0));
        CarController::thisPosition = eng::Vec3(0, 0, behind);
        engine.frame(0.02);  // set-up, one step (the car creeps 4 cm), end of frame
        EXPECT_EQ(static_cast<bool>(car), survives) << behind;
        if (car) engine.destroyImmediate(car->gameObject());
    }
}

TEST_F(Traffic, StopCarMessageSlowsByTheFrameTime) {
    trafficCar& car = make("Sedan(Clone)", eng::Vec3(4.5f, 0, 50));
    CarController::thisPosition = eng::Vec3(0, 0, -1000);
    // Runs the start and sets the frame time. The values under test are written afterwards, since
    // the start chooses a speed of its own.
    engine.frame(1.0 / 60);
    car.speed = 12;
    car.wheelTurnSpeed = 300;
    engine.sendMessage(car.gameObject(), "StopCar", true);
    // The speed goes towards 1.2 by a tenth of the 1/60 s frame time: 12 - 10.8 / 600 = 11.982.
    // The wheels, by contrast, stop at once.
    EXPECT_FLOAT_EQ(car.speed, 12 + (1.2f - 12) * (1.0f / 600));
    EXPECT_EQ(car.wheelTurnSpeed, 0);
}

// ---------------------------------------------------------------- contacts

eng::Contact contactWith(const std::string& tag) {
    eng::Contact c;
    c.otherTag = tag;
    return c;
}

TEST_F(Traffic, HitByThePlayerItStopsAndSlidesOffOnItsSide) {
    // The slide aims 2 m outside these limits, at -3 on the left and 12 on the right.
    CarController::xLimitLeft = -1;
    CarController::xLimitRight = 10;
    CarController::thisPosition = eng::Vec3(3, 0, 40);
    struct Case {
        float x;
        float sideX;
    };
    // The car goes to the side of the player on which it stands: at 6 it is right of the player's
    // 3, at 0 left. Level with the player at 3, it goes left.
    for (const Case& c : {Case{6, 12}, Case{0, -3}, Case{3, -3}}) {
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(c.x, 0, 42), true);
        car.wheelTurnSpeed = 100;
        car.onContact(contactWith("Player"));
        EXPECT_TRUE(car.crashed);
        EXPECT_EQ(car.speed, 0);
        EXPECT_EQ(car.wheelTurnSpeed, 0);
        EXPECT_TRUE(car.CarLaneLights->LightActivator && car.CarLaneLights->LeftLane && car.CarLaneLights->RightLane);

        car.onFixedUpdate();
        // The forward push starts at 30 and fades towards 0 by dt x 0.5, so the first step leaves
        // 29.7. The position then moves by a third of dt: 29.7 x 0.02 / 3 = 0.198 m forward, and
        // from 6 towards 12 by 0.04 m sideways.
        const float forward = 30 + (0 - 30) * dt * 0.5f;
        EXPECT_FLOAT_EQ(car.afterCrashForwardPosition, forward);
        EXPECT_FLOAT_EQ(pos(car).x, c.x + (c.sideX - c.x) * dt / 3) << c.x;
        EXPECT_FLOAT_EQ(pos(car).z, 42 + forward * dt / 3);
        // The slide moves the position directly, so a crashed car travels on although its speed
        // stays zero.
        EXPECT_EQ(car.speed, 0);
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(Traffic, CrashSoundsOnlyBelowSpeedSixAndOnce) {
    // The limit is strict: 5.9 sounds and 6.0 does not.
    for (const auto& [speed, played] : {std::pair{5.9f, true}, std::pair{6.0f, false}}) {
        CarController::actualSpeed = speed;
        trafficCar& car = ready("Sedan(Clone)", eng::Vec3(0, 0, 42));
        car.onContact(contactWith("Player"));
        EXPECT_EQ(car.playedCrashSound, played) << speed;
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(Traffic, TrafficCollisionRemovesFarCarsAndStopsNearOnes) {
    CarController::thisPosition = eng::Vec3(0, 0, 100);
    // The cars stand 49.5 and 48.5 m ahead of the player, on either side of the distance that
    // decides between removing a car and stopping it.
    eng::Ref<trafficCar> farCar = &ready("Sedan(Clone)", eng::Vec3(0, 0, 149.5f));
    trafficCar& near = ready("Sedan(Clone)", eng::Vec3(0, 0, 148.5f), true);
    farCar->onContact(contactWith("trafficCar"));
    near.onContact(contactWith("trafficCar"));
    EXPECT_EQ(near.speed, 0);
    EXPECT_TRUE(near.CarLaneLights->LightActivator && near.CarLaneLights->LeftLane && near.CarLaneLights->RightLane);
    // Only the first consequence is shared with a hit by the player: the car stops with both
    // indicators on, but it is not marked as crashed and so does not slide.
    EXPECT_FALSE(near.crashed);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(farCar);
}

// ---------------------------------------------------------------- height corrector

TEST(TrafficHeightCorrector, LiftsOnceByTheRecordOfTheLoadedScene) {
    struct Case {
        const char* scene;
        float y;
    };
    // Snow has a record, so y becomes the controller's 0.4 plus 0.3 = 0.7, replacing the 5. City
    // and Desert have none and keep their height.
    for (const Case& c : {Case{"Snow", 0.7f}, Case{"City", 5}, Case{"Desert", 5}}) {
        SCOPED_TRACE(c.scene);
        eng::Engine engine;
        TrafficHeightCorrector* corrector = nullptr;
        engine.scenes().add(c.scene, [&](eng::Engine& e) {
            GamePlayController& gc = e.createObject("GameController").addComponent<GamePlayController>();
            // Disabled so that its own hooks do not run; the corrector needs its trafficCarY
            // alone.
            gc.setEnabled(false);
            gc.trafficCarY = 0.4f;
            eng::GameObject& car = e.createObject("Sedan(Clone)");
            car.transform().setPosition(eng::Vec3(3, 5, 80));
            corrector = &car.addComponent<TrafficHeightCorrector>();
            corrector->CustomY = {{"Snow", 0.3f}, {"", 2}, {"Japan", 1}};
        });
        engine.loadSceneNow(c.scene);
        engine.frame(1.0 / 60);
        EXPECT_FLOAT_EQ(corrector->transform().position().y, c.y);
        // Holds for the scenes without a record too, so the work counts as done even when nothing
        // was changed.
        EXPECT_TRUE(corrector->executed);

        // A height that no rule would give, so a second correction in the next frame would show.
        corrector->transform().setPosition(eng::Vec3(3, 9, 80));
        engine.frame(1.0 / 60);
        EXPECT_EQ(corrector->transform().position().y, 9);
    }
    // This test has no fixture to clean up the statics after it.
    resetStatics();
}

// ---------------------------------------------------------------- destroyer

TEST(Destroyer, GoesOnceNoCameraSeesIt) {
    eng::Engine engine;
    engine.createObject("Camera").addComponent<eng::Camera>();  // at the origin, looking along +z
    eng::GameObject& seen = engine.createObject("Seen");
    seen.transform().setPosition(eng::Vec3(0, 0, 20));
    seen.addComponent<eng::MeshRenderer>();
    seen.addComponent<Destroyer>();
    // Both objects are watched through Refs, since the checks continue after one of them has been
    // destroyed.
    eng::Ref<eng::GameObject> seenRef = &seen;
    eng::GameObject& never = engine.createObject("NeverSeen");
    never.transform().setPosition(eng::Vec3(0, 0, -20));
    never.addComponent<eng::MeshRenderer>();
    never.addComponent<Destroyer>();
    eng::Ref<eng::GameObject> neverRef = &never;

    // The seen object has to be in view for some frames first, because what removes it is the
    // change from visible to invisible.
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(seenRef);
    EXPECT_TRUE(neverRef);  // never seen, so it never became invisible

    // Moves it behind the camera, to the same place as the other one, so the two now differ only
    // in having been seen before.
    seen.transform().setPosition(eng::Vec3(0, 0, -20));
    for (int i = 0; i < 2; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(seenRef);
    EXPECT_TRUE(neverRef);
}

}  // namespace
