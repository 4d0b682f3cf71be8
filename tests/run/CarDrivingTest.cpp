/*
 * Tests the car's driving step on a hand-built car, one fixed step of dt at a time. A test sets
 * the static state that the step reads, such as throttle, speed, gear, revs and pedals, runs the
 * step and compares the outcome with a formula worked out in the test. Throttle and gears read the
 * speed left by the previous step while accelerating or coasting, so those tests assign
 * actualSpeed. Braking, steering and the speed text use the speed made in the step itself from
 * carSpeed and the throttle, which speedThisStep arranges. Because this state is static, the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "run/CarTestSupport.h"

using cartest::dt;
using cartest::HandBuiltCar;

namespace {

struct CarDriving : ::testing::Test {
    eng::Engine engine;
    std::unique_ptr<cartest::SoundRig> sound;
    std::unique_ptr<HandBuiltCar> owned;
    // A plain pointer into owned. A test that replaces owned must set this again, or it would
    // point at the destroyed car.
    HandBuiltCar* c = nullptr;

    void SetUp() override {
        cartest::resetCarStatics();
        sound = std::make_unique<cartest::SoundRig>(engine);
        owned = std::make_unique<HandBuiltCar>(engine);
        c = owned.get();
    }
    void TearDown() override { cartest::resetCarStatics(); }
    CarController& car() { return c->car; }
    void accelerate(bool on) { AccelerationIndicator::isAccelerating = on; }
    void brake(bool on) { UiGamePlay::IsBrakesOn = on; }
    int bumps() const { return sound->played(sound->sound.RoadSideBump); }
    int shiftSounds() const { return sound->played(sound->sound.shiftGearSound); }
};

float lerpClamped(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

float clampOrdered(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A tilt reading whose steering target (x 1.1 in single precision) is exactly `target`.
float tiltGiving(float target) {
    // Dividing by 1.1 and multiplying again can miss the target by a rounding step, so the loop
    // moves one representable float at a time, up or down, until the product matches. It stops
    // after 64 tries and returns the last value tried. The exact match matters because the
    // steering code treats a target of exactly 0.25 differently from its neighbours.
    float a = target / 1.1f;
    for (int i = 0; i < 64 && a * 1.1f != target; ++i) a = std::nextafter(a, a * 1.1f < target ? 1.0f : -1.0f);
    return a;
}

// ---------------------------------------------------------------- gear windows

struct WindowCase {
    int gears;
    float divisorLo;  // window lower bound M / divisorLo (0: none)
    float divisorHi;  // upper bound M / divisorHi
    int gear;
};

// Coasting sets the gear of the window the speed falls into; a speed just
// inside each bound finds its gear, a speed exactly on a bound keeps the gear.
TEST_F(CarDriving, CoastingTakesTheGearOfEachWindowAndKeepsItOnTheBounds) {
    // Windows adjoin, the upper divisor of one gear being the lower divisor of the next, except
    // with four gears: there gear 2 ends at M / 16.5 and gear 3 starts at M / 14.5. The next test
    // covers that gap.
    const std::vector<WindowCase> cases = {
        {3, 0, 18.0f, 1},     {3, 18.0f, 10.9f, 2},  {3, 10.9f, 9.9f, 3},
        {4, 0, 23.4f, 1},     {4, 23.4f, 16.5f, 2},  {4, 14.5f, 11.2f, 3}, {4, 11.2f, 9.9f, 4},
        {5, 0, 27.0f, 1},     {5, 27.0f, 16.8f, 2},  {5, 16.8f, 12.5f, 3}, {5, 12.5f, 10.3f, 4},
        {5, 10.3f, 9.9f, 5},
    };
    for (const WindowCase& w : cases) {
        SCOPED_TRACE(testing::Message() << w.gears << " gears, gear " << w.gear);
        c->gearbox(w.gears, 60);
        const float M = CarController::maxSpeed;
        const float lo = w.divisorLo > 0 ? M / w.divisorLo : 0.0f;
        const float hi = M / w.divisorHi;
        // The closest floats inside the window, one above the lower bound and one below the upper.
        // With no lower bound, the first is the smallest speed above 0.
        for (float s : {std::nextafter(lo, hi), std::nextafter(hi, lo)}) {
            // No gearbox here has a gear 9, so a 9 left after the step means that no window
            // matched, and any other value was set by the step.
            CarController::currentGear = 9;
            CarController::actualSpeed = s;
            c->step();
            EXPECT_EQ(CarController::currentGear, static_cast<float>(w.gear)) << "s = " << s;
        }
        for (float bound : {lo, hi}) {
            if (bound == 0) continue;
            CarController::currentGear = 9;
            CarController::actualSpeed = bound;
            c->step();
            EXPECT_EQ(CarController::currentGear, 9.0f) << "bound " << bound;
        }
    }
}

TEST_F(CarDriving, CoastingWithFourGearsKeepsTheGearBetweenM165AndM145) {
    c->gearbox(4, 60);
    const float M = CarController::maxSpeed;
    for (float s : {M / 16.5f, (M / 16.5f + M / 14.5f) / 2, M / 14.5f}) {
        for (float gear : {2.0f, 3.0f}) {
            CarController::currentGear = gear;
            CarController::actualSpeed = s;
            c->step();
            EXPECT_EQ(CarController::currentGear, gear) << "s = " << s;
        }
    }
    // Accelerating, the gear-2 window runs up to M/14.5.
    accelerate(true);
    // This speed lies in the gap that coasting ignores. Drag alone would take dt / 15 off the
    // throttle, so ending above that proves that gear 2 still adds its gain here.
    CarController::currentGear = 2;
    CarController::actualSpeed = (M / 16.5f + M / 14.5f) / 2;
    const float before = CarController::isDoubleSpeed;
    c->step();
    EXPECT_GT(CarController::isDoubleSpeed, before - dt / 15.0f);
}

// Three gears at upgrade level 25 (M = 105): gear 2 above 5.833, gear 3 above
// 9.633, and no throttle gain from 10.606 on.
TEST_F(CarDriving, ThreeGearsAtLevel25ShiftAt5833And9633AndTopOutAt10606) {
    c->gearbox(3, 25);
    EXPECT_FLOAT_EQ(CarController::maxSpeed, 105.0f);
    accelerate(true);
    struct Probe {
        float s;
        float gearBefore;
        float gearAfter;
        bool gains;
    };
    // The gear before the step already matches the window, so no shift pause can swallow the gain.
    // With M = 105 the bounds are 105 / 18 = 5.833, 105 / 10.9 = 9.633 and 105 / 9.9 = 10.606, and
    // the probes sit in pairs just below and just above them.
    const std::vector<Probe> probes = {
        {5.83f, 1, 1, true}, {5.84f, 2, 2, true}, {9.63f, 2, 2, true},
        {9.64f, 3, 3, true}, {10.60f, 3, 3, true}, {10.61f, 3, 3, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.s);
        CarController::currentGear = p.gearBefore;
        CarController::isDoubleSpeed = 1.0f;
        CarController::actualSpeed = p.s;
        c->step();
        EXPECT_EQ(CarController::currentGear, p.gearAfter);
        const float dragOnly = 1.0f - dt / 15.0f;
        if (p.gains)
            EXPECT_GT(CarController::isDoubleSpeed, dragOnly);
        else
            EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, dragOnly);
    }
}

TEST_F(CarDriving, ASpeedExactlyOnM18NeitherAcceleratesNorChangesGear) {
    c->gearbox(3, 25);
    accelerate(true);
    CarController::currentGear = 1;
    CarController::isDoubleSpeed = 1.0f;
    // Window bounds are strict on both sides, so this speed belongs to neither gear 1 nor gear 2.
    // The step then applies only drag, and no shift begins, as the unplayed shift sound shows.
    CarController::actualSpeed = CarController::maxSpeed / 18.0f;
    c->step();
    EXPECT_EQ(CarController::currentGear, 1.0f);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.0f - dt / 15.0f);
    EXPECT_FALSE(car().playedShiftGearSound2);
}

// ---------------------------------------------------------------- throttle

struct IncrementCase {
    int gears;
    int gear;
    float expected;  // at af = 60
};

TEST_F(CarDriving, ThrottleGainsTheIncrementOfItsGearEachStep) {
    const float af = 60;
    // The gain is a share of the acceleration factor plus a constant. For gear 1 of 3 that is 60 /
    // 9500 + 0.0025 = 0.00882, so with drag of 0.02 / 15 = 0.00133 the throttle goes from 1 to
    // about 1.00748.
    const std::vector<IncrementCase> cases = {
        {3, 1, af / 9500 + 0.0025f},  {3, 2, af / 15000 + 0.002f},  {3, 3, af / 35000 + 0.0017f},
        {4, 1, af / 9500 + 0.0034f},  {4, 2, af / 18000 + 0.0026f}, {4, 3, af / 30000 + 0.0016f},
        {4, 4, af / 40000 + 0.0005f}, {5, 1, af / 8000 + 0.0012f},  {5, 2, af / 10000 + 0.001f},
        {5, 3, af / 24000 + 0.0008f}, {5, 4, af / 28000 + 0.0006f}, {5, 5, af / 30000 + 0.0002f},
    };
    // One row for each gear count from 3 to 5. Gear g covers speeds from M / d[g - 1] to M / d[g],
    // and 1e9 stands for a lower bound of practically 0. These are the accelerating windows, so
    // gear 2 of 4 ends at 14.5 and not at 16.5.
    const float divisors[3][6] = {{1e9f, 18, 10.9f, 9.9f}, {1e9f, 23.4f, 14.5f, 11.2f, 9.9f},
                                  {1e9f, 27, 16.8f, 12.5f, 10.3f, 9.9f}};
    accelerate(true);
    for (const IncrementCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.gears << " gears, gear " << k.gear);
        c->gearbox(k.gears, af);
        const float M = CarController::maxSpeed;
        const float* d = divisors[k.gears - 3];
        CarController::currentGear = static_cast<float>(k.gear);
        CarController::isDoubleSpeed = 1.0f;
        // The middle of the window, well away from the bounds where neither gear applies. The gear
        // is already the right one, so the gain is not held back by a shift.
        CarController::actualSpeed = (M / d[k.gear - 1] + M / d[k.gear]) / 2;
        c->step();
        EXPECT_NEAR(CarController::isDoubleSpeed, 1.0f - dt / 15.0f + k.expected, 1e-6f);
        EXPECT_EQ(CarController::currentGear, static_cast<float>(k.gear));
    }
}

TEST_F(CarDriving, DragAndCoastingDrainRespectTheirThresholds) {
    c->gearbox(3, 25);
    // Accelerating: drag only above throttle 0.5.
    accelerate(true);
    CarController::actualSpeed = 20;  // above the top: no gain
    // Exactly 0.5 must stay unchanged, because drag needs a throttle above it.
    CarController::isDoubleSpeed = 0.5f;
    c->step();
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.5f);
    // Coasting: dt / 20 above speed 2, nothing at 2.
    accelerate(false);
    CarController::isDoubleSpeed = 1.0f;
    CarController::actualSpeed = 2.01f;
    c->step();
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.0f - dt / 20.0f);
    // At speed 2 the throttle stays at exactly 1, which also shows that the dt / 15 drag of
    // accelerating does not apply while coasting.
    CarController::isDoubleSpeed = 1.0f;
    CarController::actualSpeed = 2.0f;
    c->step();
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.0f);
}

// ---------------------------------------------------------------- shift pauses

struct PauseRun {
    int pausedSteps = 0;
    float rpmGain = 0;  // per paused step after the first
};

TEST_F(CarDriving, EnteringGear2FromGear1PausesTheThrottleForAtLeast02s) {
    for (int gears : {3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << gears << " gears");
        c->gearbox(gears, 90);
        const float M = CarController::maxSpeed;
        const float gear2Start = M / (gears == 3 ? 18.0f : gears == 4 ? 23.4f : 27.0f);
        accelerate(true);
        CarController::currentGear = 1;
        car().shiftGearPause2 = 0;
        car().playedShiftGearSound2 = false;
        // Held just inside the gear-2 window for the whole pause.
        car().carSpeed = 2;
        // The speed is carSpeed x throttle x 2, here 4 times the throttle, so this starts it a
        // little more than 0.1 above the bound. Drag lowers the throttle by dt / 15 a step, and
        // the extra term covers twelve steps of it: the eleven paused ones and the one that
        // shifts. Without it the speed could slip towards gear 1 during the pause.
        CarController::isDoubleSpeed = (gear2Start + 0.1f) / 4 + 12 * dt / 15;
        CarController::actualSpeed = car().carSpeed * CarController::isDoubleSpeed * 2;
        const int soundsBefore = shiftSounds();
        int paused = 0;
        float pauseTime = 0;
        // The limit of 30 ends the loop if the shift never comes. Paused steps only lose drag,
        // while the step that reaches gear 2 already gains again.
        for (int i = 0; i < 30 && CarController::currentGear == 1; ++i) {
            const float before = CarController::isDoubleSpeed;
            c->step();
            if (CarController::currentGear == 1) {
                ++paused;
                pauseTime += dt;
                EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, before - dt / 15.0f) << "no gain in step " << i;
                EXPECT_TRUE(car().playedShiftGearSound2);
            } else {
                EXPECT_GT(CarController::isDoubleSpeed, before - dt / 15.0f);
            }
        }
        EXPECT_EQ(CarController::currentGear, 2.0f);
        EXPECT_EQ(paused, 11);  // 0.02 added in single precision reaches 0.2 after 11 steps
        // The played flag holds the sound to one for the whole pause. Reaching gear 2 clears both
        // the flag and the timer, ready for the next shift.
        EXPECT_EQ(shiftSounds() - soundsBefore, 1);
        EXPECT_GE(pauseTime, 0.2f);
        EXPECT_EQ(car().shiftGearPause2, 0.0f);
        EXPECT_FALSE(car().playedShiftGearSound2);
    }
}

TEST_F(CarDriving, BackInTheGear2WindowInGear2ThereIsNoPause) {
    c->gearbox(3, 25);
    accelerate(true);
    CarController::currentGear = 2;
    CarController::isDoubleSpeed = 1.5f;
    CarController::actualSpeed = 7.0f;
    c->step();
    EXPECT_EQ(CarController::currentGear, 2.0f);
    // Speed 7 lies between 5.833 and 9.633, so gear 2 gains at once: 1.5 - 0.00133 + 0.00367 =
    // 1.50233.
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.5f - dt / 15.0f + (25.0f / 15000 + 0.002f));
    EXPECT_EQ(car().shiftGearPause2, 0.0f);
}

TEST_F(CarDriving, FourAndFiveGearShiftPausesShowTheFlameRaiseTheRevsAndSpinTheWheels) {
    eng::GameObject& flame = engine.createObject("flame", &c->object);
    car().particleParent = &flame;
    struct Case {
        int gears;
        int into;
        float pause2, pause3;  // pauses under way; both set hold the revs table
        float af;
        float rpmPerStep;
        float skidPerStep;
    };
    // The pauses are chosen so that the revs table is held and only the shift's own rise changes
    // the revs. That rise is 30 + (70 - 50) x 0.5 = 40 for four gears into 2 and 40 + (90 - 80) x
    // 0.5 = 45 for five gears, with none for four gears into 3. Only a shift into gear 2 adds to
    // the skid counter.
    const std::vector<Case> cases = {
        {4, 2, 0.02f, 0, 70, 30 + (70 - 50) * 0.5f, 2 * dt},
        {5, 2, 0.02f, 0.1f, 90, 40 + (90 - 80) * 0.5f, 2 * dt},
        {5, 3, 0.1f, 0.02f, 90, 40 + (90 - 80) * 0.5f, 0},
        {4, 3, 0.1f, 0.02f, 70, 0, 0},
    };
    const float divisors[3][6] = {{1e9f, 18, 10.9f, 9.9f}, {1e9f, 23.4f, 14.5f, 11.2f, 9.9f},
                                  {1e9f, 27, 16.8f, 12.5f, 10.3f, 9.9f}};
    accelerate(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.gears << " gears into " << k.into);
        c->gearbox(k.gears, k.af);
        const float M = CarController::maxSpeed;
        const float* d = divisors[k.gears - 3];
        CarController::currentGear = static_cast<float>(k.into - 1);
        car().shiftGearPause2 = k.pause2;
        car().shiftGearPause3 = k.pause3;
        car().shiftSkidMarkCounter = 0.05f;
        flame.setActive(false);
        CarController::RPM = 3000;
        CarController::isDoubleSpeed = 1;
        CarController::actualSpeed = (M / d[k.into - 1] + M / d[k.into]) / 2;
        c->step();
        EXPECT_TRUE(flame.activeSelf());
        EXPECT_FLOAT_EQ(CarController::RPM, 3000 + k.rpmPerStep);
        EXPECT_FLOAT_EQ(car().shiftSkidMarkCounter, 0.05f + k.skidPerStep);
        // Only the timer of the gear being entered counts up, from 0.02 to 0.04; the throttle
        // meanwhile gets drag and no gain.
        EXPECT_FLOAT_EQ(k.into == 2 ? car().shiftGearPause2 : car().shiftGearPause3,
                        (k.into == 2 ? k.pause2 : k.pause3) + dt);
        EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1 - dt / 15);
    }
    // Once the pause is over the flame goes out; reaching gear 2 clears the spin.
    c->gearbox(4, 70);
    CarController::currentGear = 1;
    // Already past the 0.2 s pause, so this single step completes the shift.
    car().shiftGearPause2 = 0.25f;
    car().shiftSkidMarkCounter = 0.2f;
    CarController::actualSpeed = (CarController::maxSpeed / 23.4f + CarController::maxSpeed / 14.5f) / 2;
    c->step();
    EXPECT_EQ(CarController::currentGear, 2.0f);
    EXPECT_FALSE(flame.activeSelf());
    EXPECT_EQ(car().shiftSkidMarkCounter, 0.0f);
}

// ---------------------------------------------------------------- revs

struct RevsRow {
    // One line of a revs table: for this gear the revs ease from their current value towards a
    // target by dt x L, and the result is then clamped to lo and hi. A fixed row uses base alone
    // as the target and ignores the acceleration factor and the speed.
    int gears, gear;
    float base, F, a, b, c;  // target base + (af - F) * a + s * b + c
    bool fixed;
    float L, lo, hi;
};

// The rows as the tables give them; lo already evaluated for the row's gear.
const std::vector<RevsRow> acceleratingRows = {
    {3, 1, 3000, 25, -20, 400, -1000, false, 6, 1800, 7000}, {3, 2, 2400, 25, -23, 420, -2200, false, 6, 2240, 7000},
    {3, 3, 2400, 25, -30, 430, -3300, false, 6, 2360, 7000}, {4, 1, 3000, 50, -20, 500, -1400, false, 6, 2000, 7000},
    {4, 2, 2400, 50, -35, 530, -2700, false, 6, 2240, 7000}, {4, 3, 2400, 50, -45, 490, -3900, false, 6, 2360, 7000},
    {4, 4, 2400, 50, -55, 490, -5000, false, 6, 2400, 7000}, {5, 1, 3400, 50, -10, 550, -1300, false, 6, 2100, 7000},
    {5, 2, 2400, 50, -15, 530, -2500, false, 6, 2240, 7000}, {5, 3, 2400, 50, -25, 480, -3600, false, 6, 2360, 7000},
    {5, 4, 2400, 50, -25, 480, -4800, false, 6, 2480, 7000}, {5, 5, 2400, 50, -30, 480, -6000, false, 6, 2600, 7000},
};
// While coasting, the top gear of each gearbox eases towards a fixed value at the slow rate L = 1.
// In gear 3 of 3, revs of 3000 move only to 3000 - 500 x 0.02 = 2990 in one step.
const std::vector<RevsRow> coastingRows = {
    {3, 1, 2000, 25, -20, 400, -1000, false, 6, 1800, 5000}, {3, 2, 2400, 25, -25, 400, -2900, false, 6, 2240, 5000},
    {3, 3, 2500, 0, 0, 0, 0, true, 1, 2360, 5000},           {4, 1, 2400, 50, -20, 400, -1450, false, 6, 2000, 4000},
    {4, 2, 2400, 50, -25, 450, -2900, false, 6, 2240, 4000}, {4, 3, 2400, 50, -35, 450, -4050, false, 6, 2360, 4000},
    {4, 4, 3000, 0, 0, 0, 0, true, 1, 2480, 5000},           {5, 1, 2400, 50, -10, 500, -1300, false, 6, 2100, 7000},
    {5, 2, 2400, 50, -15, 450, -2500, false, 6, 2240, 7000}, {5, 3, 2400, 50, -25, 420, -3450, false, 6, 2360, 7000},
    {5, 4, 2400, 50, -25, 420, -4600, false, 6, 2480, 7000}, {5, 5, 3800, 0, 0, 0, 0, true, 1, 2600, 7000},
};

// Braking keeps the fixed targets in top gear, but four gears use slower rates and a lower ceiling
// of 4200. In gear 1 of 4 the target is 2400 - 200 + 3000 - 1400 = 3800, so with L = 4 revs of
// 3000 rise to 3064.
const std::vector<RevsRow> brakingRows = {
    {3, 1, 2400, 25, -20, 400, -1000, false, 6, 1800, 5000}, {3, 2, 2400, 25, -25, 500, -2900, false, 6, 2240, 5000},
    {3, 3, 3400, 0, 0, 0, 0, true, 6, 2360, 5000},           {4, 1, 2400, 50, -20, 400, -1400, false, 4, 2000, 4200},
    {4, 2, 2400, 50, -25, 450, -2800, false, 4, 2240, 4200}, {4, 3, 2400, 50, -35, 450, -4350, false, 4, 2360, 4200},
    {4, 4, 3400, 0, 0, 0, 0, true, 1, 2480, 4200},           {5, 1, 2400, 50, -10, 500, -1300, false, 6, 2220, 7000},
    {5, 2, 2400, 50, -15, 450, -2500, false, 6, 2240, 7000}, {5, 3, 2400, 50, -25, 420, -3450, false, 6, 2360, 7000},
    {5, 4, 2400, 50, -25, 420, -4600, false, 6, 2480, 7000}, {5, 5, 3800, 0, 0, 0, 0, true, 6, 2600, 7000},
};

enum class Pedal { Accelerate, Coast, Brake };

// Braking reads this step's speed, so the speed is made in the step itself.
void checkRevsRows(CarDriving& t, const std::vector<RevsRow>& rows, Pedal pedal) {
    const float af = 60;
    const float s = 7.5f;
    t.accelerate(pedal == Pedal::Accelerate);
    t.brake(pedal == Pedal::Brake);
    // The speed is set again before each step, because the step writes its own speed back.
    auto setSpeed = [&] {
        if (pedal == Pedal::Brake)
            t.c->speedThisStep(s);
        else
            CarController::actualSpeed = s;
    };
    for (const RevsRow& r : rows) {
        t.c->gearbox(r.gears, af);
        // No window holds any speed above 0, so the gearbox leaves gear and revs alone.
        CarController::maxSpeed = 0;
        // Accelerating in gear 1 of 3 gives 3000 + 35 x -20 + 7.5 x 400 - 1000 = 4300.
        const float target = r.fixed ? r.base : r.base + (af - r.F) * r.a + s * r.b + r.c;
        // The three starts reach the floor, the free range and the ceiling. With a target of 4300
        // and dt x 6 = 0.12, a start at 0 gives 516 and is raised to 1800, 3000 gives 3156, and
        // 9000 gives 8436 and is cut to 7000.
        for (float start : {0.0f, 3000.0f, 9000.0f}) {
            SCOPED_TRACE(testing::Message() << r.gears << " gears, gear " << r.gear << ", from " << start);
            CarController::currentGear = static_cast<float>(r.gear);
            CarController::RPM = start;
            setSpeed();
            t.c->step();
            EXPECT_FLOAT_EQ(CarController::RPM, clampOrdered(lerpClamped(start, target, dt * r.L), r.lo, r.hi));
        }
    }
    // A gear outside 1 to the gear count leaves the revs as they are.
    for (float gear : {0.0f, 4.0f, 2.5f}) {
        // Gear 4 exists in the larger gearboxes but not in this one, and 2.5 shows that a gear
        // must match exactly and is not rounded.
        t.c->gearbox(3, af);
        CarController::maxSpeed = 0;
        CarController::currentGear = gear;
        CarController::RPM = 1234;
        setSpeed();
        t.c->step();
        EXPECT_EQ(CarController::RPM, 1234.0f) << "gear " << gear;
    }
}

TEST_F(CarDriving, AcceleratingRevsFollowTheirTable) { checkRevsRows(*this, acceleratingRows, Pedal::Accelerate); }

TEST_F(CarDriving, CoastingRevsFollowTheirTable) { checkRevsRows(*this, coastingRows, Pedal::Coast); }

TEST_F(CarDriving, BrakingRevsFollowTheirTable) { checkRevsRows(*this, brakingRows, Pedal::Brake); }

TEST_F(CarDriving, AcceleratingRevsHoldDuringTheGear2PauseWithFourGearsOnly) {
    accelerate(true);
    struct Case {
        int gears;
        float pause2, pause3;
        bool held;
    };
    // With four gears a running gear-2 pause is enough to hold the revs. Five gears need both
    // pauses running, and three gears are not held even then. The speed of 7.5 puts the target
    // well away from 3000, so revs that are not held must move.
    for (const Case& k : std::vector<Case>{{4, 0.1f, 0, true}, {5, 0.1f, 0, false}, {5, 0.1f, 0.1f, true},
                                           {3, 0.1f, 0.1f, false}}) {
        SCOPED_TRACE(testing::Message() << k.gears << " gears");
        c->gearbox(k.gears, 60);
        CarController::maxSpeed = 0;
        car().shiftGearPause2 = k.pause2;
        car().shiftGearPause3 = k.pause3;
        CarController::currentGear = 1;
        CarController::RPM = 3000;
        CarController::actualSpeed = 7.5f;
        c->step();
        if (k.held)
            EXPECT_EQ(CarController::RPM, 3000.0f);
        else
            EXPECT_NE(CarController::RPM, 3000.0f);
    }
}

// ---------------------------------------------------------------- brakes

TEST_F(CarDriving, BrakingDrainsByBrakesLevelInThreeSpeedBandsWithStrictBounds) {
    car().brakesFactor = 52;
    brake(true);
    // The drain is dt x 52 / divisor, with 13 above speed 6, 22 between 2.4 and 6, and 38 between
    // 2 and 2.4. A divisor of 0 marks speeds that get no drain, which include the bounds
    // themselves. At speed 8 the throttle loses 0.02 x 52 / 13 = 0.08.
    const std::vector<std::pair<float, float>> cases = {
        {8.0f, 13},  {6.01f, 13}, {6.0f, 0},  {5.0f, 22}, {2.41f, 22},
        {2.4f, 0},   {2.2f, 38},  {2.0f, 0},  {1.5f, 0},
    };
    for (const auto& [s, divisor] : cases) {
        c->speedThisStep(s);
        c->step();
        // speedThisStep(s) leaves the throttle itself equal to s, so the drain is subtracted from
        // s.
        const float expected = divisor > 0 ? s - dt * 52 / divisor : s;
        EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, expected) << "s = " << s;
    }
    // No drain, and no revs or gear change, once the throttle is at 0 or below.
    c->gearbox(3, 25);
    CarController::isDoubleSpeed = 0;
    car().carSpeed = 2;
    CarController::currentGear = 3;
    CarController::RPM = 1234;
    c->step();
    EXPECT_EQ(CarController::isDoubleSpeed, 0.0f);
    EXPECT_EQ(CarController::RPM, 1234.0f);
    EXPECT_EQ(CarController::currentGear, 3.0f);
}

TEST_F(CarDriving, BrakingTakesTheGearOfThisStepsSpeed) {
    c->gearbox(3, 25);  // M = 105: gear 2 from 5.833
    brake(true);
    CarController::currentGear = 3;
    CarController::actualSpeed = 9.0f;  // last step's speed, ignored
    // This step's speed is 0.5 x 5 x 2 = 5, below the 5.833 where gear 2 begins, so gear 1 is
    // right. The stale 9.0 would have given gear 2.
    car().carSpeed = 0.5f;
    CarController::isDoubleSpeed = 5.0f;
    c->step();
    EXPECT_EQ(CarController::currentGear, 1.0f);
    // Coasting with the brakes on neither drains nor changes the gear in stage 4.
    EXPECT_EQ(car().shiftSkidMarkCounter, 0.0f);
}

TEST_F(CarDriving, WhileBrakingTheRearWheelsStopAndTheFrontWheelsTurn) {
    brake(true);
    c->speedThisStep(6);
    c->step();
    // Wheels 0 and 1 are the front pair. At speed 6 they turn by 650 x 0.02 x 2 = 26 degrees in
    // one step, while the rear pair stays at 0 as if locked.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(c->wheels[i]->transform().localEulerAngles().x, 650 * dt * 2, 1e-3f);
    for (int i = 2; i < 4; ++i) EXPECT_EQ(c->wheels[i]->transform().localEulerAngles().x, 0.0f);
}

TEST_F(CarDriving, BrakingPitchesTheNoseDownToItsLimit) {
    brake(true);
    for (int i = 0; i < 20; ++i) {
        c->speedThisStep(8);
        c->step();
    }
    // The accepted range leaves room for the last increment to pass the limit by less than one
    // step, dt x 22 = 0.44 degrees.
    EXPECT_GE(car().brakeRotationCounter, 2.6f);
    EXPECT_LT(car().brakeRotationCounter, 2.6f + dt * 22);
    EXPECT_EQ(car().accelerateRotationCounter, 0.0f);
    EXPECT_NEAR(car().carBody->transform().eulerAngles().x, car().brakeRotationCounter, 1e-3f);
    // Released: the nose comes back up.
    brake(false);
    // On release the pitch shrinks by a fraction of itself, to 1 - 0.02 x 12 = 0.76 of its value
    // in one step, and so fades out smoothly.
    const float held = car().brakeRotationCounter;
    c->speedThisStep(8);
    c->step();
    EXPECT_FLOAT_EQ(car().brakeRotationCounter, held * (1 - dt * 12));
    // Slow: braking no longer pitches.
    brake(true);
    car().brakeRotationCounter = 1;
    c->speedThisStep(2.01f);
    c->step();
    EXPECT_EQ(car().brakeRotationCounter, 1.0f);
}

TEST_F(CarDriving, BrakingAbove4LeavesSkidMarksOnBothPairsWithTheLoudSkid) {
    owned = std::make_unique<HandBuiltCar>(engine, true);
    c = owned.get();
    brake(true);
    c->speedThisStep(4.5f);
    c->step();
    for (auto* mark : c->skid) EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(sound->skid.mute());
    EXPECT_EQ(sound->skid.volume(), 1.0f);  // 2.5 asked, the source caps at 1
    // Braking at 4 or less: the wheel-spin rule, with the counter cleared, turns them off.
    c->speedThisStep(4.0f);
    c->step();
    for (auto* mark : c->skid) EXPECT_FALSE(mark->activeSelf());
    EXPECT_TRUE(sound->skid.mute());
}

// ---------------------------------------------------------------- speed text

TEST_F(CarDriving, SpeedTextRoundsHalvesToEven) {
    // The text is ten times the speed, rounded. The values ending in .25 and .75 are exact in
    // binary, so 122.5 and 127.5 are true ties and go to the even neighbours 122 and 128. 12.26 is
    // no tie and rounds up as usual.
    const std::vector<std::pair<float, const char*>> cases = {
        {12.25f, "122"}, {12.75f, "128"}, {10.25f, "102"}, {10.75f, "108"}, {2.0f, "20"}, {12.26f, "123"}};
    for (const auto& [s, shown] : cases) {
        c->speedThisStep(s);
        c->step();
        EXPECT_EQ(CarController::actualSpeed, s);
        EXPECT_EQ(CarController::testDisplay, shown) << s;
    }
}

// ---------------------------------------------------------------- steering

TEST_F(CarDriving, SteeringGainFollowsSpeedAndKeepsItOnTheBounds) {
    const std::vector<std::pair<float, float>> cases = {
        {4.9f, 1.0f},  {6, 1.02f},  {8, 1.04f},  {10, 1.06f}, {12.5f, 1.11f},
        {14, 1.14f},   {15.1f, 1.18f}, {30, 1.18f},
    };
    for (const auto& [s, gain] : cases) {
        c->speedThisStep(s);
        c->step();
        EXPECT_FLOAT_EQ(car().moveHorizontalBoost, gain) << s;
    }
    for (float bound : {5.0f, 7.0f, 9.0f, 12.0f, 13.0f, 15.0f}) {
        // No speed band gives a gain of 0.5, so finding it afterwards proves that the step left
        // the gain alone. The bands exclude their own bounds, and at such a speed the last gain
        // stays in force.
        car().moveHorizontalBoost = 0.5f;
        c->speedThisStep(bound);
        c->step();
        EXPECT_EQ(car().moveHorizontalBoost, 0.5f) << bound;
    }
}

TEST_F(CarDriving, OnScreenSteeringFullRightAt16) {
    for (ControlTypes scheme : {ControlTypes::Buttons, ControlTypes::Steering}) {
        car().ControlType = scheme;
        engine.input().setVirtualAxis("Horizontal", 1.0f);
        c->body.velocity = eng::Vec3(0, 0, 200);  // a wide lateral limit
        car().moveHorizontal = 0.5f;              // no carry-over from the last step
        c->speedThisStep(16);
        c->step();
        // Full input counts as 0.75 and is scaled by the gain for speeds above 15, giving 0.885.
        // The steering result of 0.1593 is 0.885 x 0.18, with no trace of the earlier 0.5.
        EXPECT_FLOAT_EQ(car().xAccelerationInput, 0.75f * 1.18f);
        EXPECT_NEAR(car().moveHorizontal, 0.1593f, 1e-5f);
        EXPECT_FLOAT_EQ(CarController::acceleratia, car().moveHorizontal);
        EXPECT_FLOAT_EQ(c->body.velocity.x, car().moveHorizontal * car().turnSpeed);
    }
}

TEST_F(CarDriving, TiltSteeringEasesTowardsTheTargetExceptAtExactly0AndQuarter) {
    car().ControlType = ControlTypes::Accelerometer;
    car().handlingFactor = 30;
    // The share of the way covered in one step is 0.02 x (30 / 30 + 7) = 0.16. For a tilt of 0.3
    // the target is 0.33, so steering goes from 0.1 to 0.1 + 0.23 x 0.16 = 0.1368.
    const float t = dt * (30.0f / 30.0f + 7.0f);
    struct Case {
        float tilt;
        float target;
        bool moves;
    };
    // At speed 4 the gain is 1, so the target is clamp(tilt x 1.1, +-0.5).
    const float quarter = tiltGiving(0.25f);
    for (const Case& k : std::vector<Case>{{0.3f, 0.3f * 1.1f, true}, {-1.0f, -0.5f, true}, {0.0f, 0.0f, false},
                                           {quarter, 0.25f, false}, {-quarter, -0.25f, false}}) {
        SCOPED_TRACE(k.tilt);
        engine.input().setAcceleration(eng::Vec3(k.tilt, 0, 0));
        engine.input().beginFrame(0);
        c->body.velocity = eng::Vec3(0, 0, 200);
        car().moveHorizontal = 0.1f;
        c->speedThisStep(4);
        c->step();
        if (k.moves)
            EXPECT_FLOAT_EQ(car().moveHorizontal, 0.1f + (k.target - 0.1f) * t);
        else
            EXPECT_FLOAT_EQ(car().moveHorizontal, 0.1f);
        // The target is computed even in the cases where steering stays put; only the easing
        // towards it is skipped.
        EXPECT_EQ(car().xAccelerationInput, k.target);
    }
}

TEST_F(CarDriving, LateralLimitWidensWithForwardSpeedAndHandling) {
    engine.input().setVirtualAxis("Horizontal", 1.0f);
    struct Case {
        float vz, handling, limit;
    };
    // The input at speed 16 is 0.885, far beyond these limits, so the result is the limit itself.
    // A forward velocity higher by 25 widens it by 0.1, and a handling factor of 125 adds another
    // 0.025.
    for (const Case& k : std::vector<Case>{{1.99f, 0, 0.075f}, {26.99f, 0, 0.175f}, {26.99f, 125, 0.2f}}) {
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "vz " << k.vz << " handling " << k.handling << " side " << side);
            engine.input().setVirtualAxis("Horizontal", side);
            car().handlingFactor = k.handling;
            c->body.velocity = eng::Vec3(0, 0, k.vz);
            car().smoothSpeed = 100;  // reach the full target in one step
            c->speedThisStep(16);
            c->step();
            EXPECT_NEAR(car().moveHorizontal, side * k.limit, 1e-5f);
            EXPECT_NEAR(c->body.velocity.x, side * k.limit * car().turnSpeed, 1e-5f);
        }
    }
}

TEST_F(CarDriving, BodyVelocityAndHeightFollowTheThrottle) {
    car().turnSpeed = 10;
    CarController::yStart = 0.4f;
    c->object.transform().setPosition(eng::Vec3(1, 3, 50));
    c->speedThisStep(6);
    c->step();
    // With these numbers the forward velocity is 0.5 x 0.3 x 6 x 10 = 9. The step sets the
    // velocity but does not move the car by it: x and z stay as they were, and only the height is
    // put back to yStart.
    EXPECT_FLOAT_EQ(c->body.velocity.z, 0.5f * 0.3f * 6.0f * 10.0f);
    EXPECT_EQ(c->object.transform().position(), eng::Vec3(1, 0.4f, 50));
    EXPECT_EQ(CarController::thisPosition, eng::Vec3(1, 0.4f, 50));
}

// ---------------------------------------------------------------- road edges

TEST_F(CarDriving, RoadEdgeCutsTheThrottleOncePerTouch) {
    CarController::xLimitLeft = -3;
    CarController::xLimitRight = 3;
    car().carSpeed = 2;
    // Puts the car at x with the given throttle and runs one step. A position beyond a limit is
    // brought back to it, and a position exactly on the limit counts as touching.
    auto at = [&](float x, float throttle) {
        c->object.transform().setPosition(eng::Vec3(x, 0, 0));
        CarController::isDoubleSpeed = throttle;
        CarController::actualSpeed = 0;  // no coasting drain
        c->step();
    };
    // A fresh touch with the throttle above 0.9 drops it to 0.8, and otherwise to 0.5. The
    // reducedSpeed flag blocks any further cut or bump sound until a step finds the car off the
    // edge.
    at(3.5f, 1.2f);
    EXPECT_EQ(c->object.transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.8f);
    EXPECT_TRUE(car().reducedSpeed);
    EXPECT_EQ(bumps(), 1);
    at(3.0f, 1.2f);  // still on the edge: no further cut, no bump
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 1.2f);
    EXPECT_EQ(bumps(), 1);
    at(2.0f, 1.2f);  // off the edge
    EXPECT_FALSE(car().reducedSpeed);
    at(3.0f, 1.2f);  // and on again
    EXPECT_EQ(bumps(), 2);
    at(2.0f, 1.2f);
    at(-4.0f, 0.8f);  // the left edge at 0.8 drops to 0.5
    EXPECT_EQ(c->object.transform().position().x, -3.0f);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.5f);
    // Still the same touch of the left edge, so 0.9 is left alone.
    at(-3.0f, 0.9f);
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.9f);
    at(0.0f, 0.9f);
    at(3.0f, 0.9f);  // a fresh touch at exactly 0.9 is not above it
    EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, 0.5f);
}

TEST_F(CarDriving, LeanInputOffTheEdgeFollowsSteeringOnDesktopAndEasesOnPhones) {
    engine.input().setVirtualAxis("Horizontal", 1.0f);
    c->body.velocity = eng::Vec3(0, 0, 200);
    c->speedThisStep(16);
    c->step();
    EXPECT_EQ(car().rotationFromAcc, car().moveHorizontal);

    engine.input().setMobile(true);
    car().rotationFromAcc = 0;
    c->speedThisStep(16);
    c->step();
    // clamp(1 x 1.35, +-0.3) x clamp(1.18, 0, 1.25), eased by dt x 5.
    EXPECT_FLOAT_EQ(car().rotationFromAcc, 0.3f * 1.18f * dt * 5);

    // At an edge the lean eases back towards 0.
    CarController::xLimitRight = c->object.transform().position().x;
    car().rotationFromAcc = 0.2f;
    c->speedThisStep(16);
    c->step();
    EXPECT_FLOAT_EQ(car().rotationFromAcc, 0.2f * (1 - dt * 20));
}

// ---------------------------------------------------------------- body and wheels

TEST_F(CarDriving, AcceleratingPitchesTheNoseUpToItsLimitAndShiftsDropIt) {
    c->gearbox(3, 25);
    CarController::maxSpeed = 0;  // keep the gearbox out of it
    accelerate(true);
    for (int i = 0; i < 30; ++i) {
        CarController::actualSpeed = 5;
        c->step();
    }
    EXPECT_LE(car().accelerateRotationCounter, -2.0f);
    // Nose-up pitch is negative, and the range leaves room for one increment of dt x 10 = 0.2
    // beyond the limit of -2.
    EXPECT_GT(car().accelerateRotationCounter, -2.0f - dt * 10);
    EXPECT_EQ(car().brakeRotationCounter, 0.0f);
    const float pitch = car().accelerateRotationCounter;
    // Euler angles are read back without a sign, so the negative pitch is wrapped before the
    // comparison, -2 becoming 358.
    EXPECT_NEAR(car().carBody->transform().eulerAngles().x, eng::wrapDegrees(pitch), 1e-3f);
    // A running pause brings the nose back by dt x 15 = 0.3 degrees a step although the
    // accelerator is still held. Releasing it has the same effect.
    car().shiftGearPause3 = 0.1f;
    c->step();
    EXPECT_FLOAT_EQ(car().accelerateRotationCounter, pitch + dt * 15);
    // Released: the nose comes back.
    accelerate(false);
    car().shiftGearPause3 = 0;
    const float held = car().accelerateRotationCounter;
    c->step();
    EXPECT_FLOAT_EQ(car().accelerateRotationCounter, held + dt * 15);
}

TEST_F(CarDriving, LeanTurnsBodyAndFrontWheels) {
    engine.input().setMobile(true);
    car().rotationFromAcc = 0.1f;
    c->speedThisStep(4);
    c->step();
    // The pivots take the lean of the start of the step, 0.1 x 85 degrees of yaw.
    for (auto* pivot : c->pivots) EXPECT_NEAR(pivot->transform().localEulerAngles().y, 8.5f, 1e-3f);
    // No steering: the lean eases towards 0, then yaws and rolls the car and its body.
    const float lean = 0.1f * (1 - dt * 5);
    EXPECT_FLOAT_EQ(car().rotationFromAcc, lean);
    const float r = lean * 30;
    const eng::Vec3 carAngles = c->object.transform().eulerAngles();
    EXPECT_NEAR(carAngles.y, r * 0.8f, 1e-3f);
    EXPECT_NEAR(carAngles.z, r * 0.7f * 0.65f, 1e-3f);
    const eng::Vec3 bodyAngles = car().carBody->transform().eulerAngles();
    EXPECT_NEAR(bodyAngles.y, r * 0.8f, 1e-3f);
    EXPECT_NEAR(bodyAngles.z, r * 1.0f * 0.65f, 1e-3f);
}

TEST_F(CarDriving, WheelsSpinByWheelSpeedScaledWithSpeed) {
    for (const auto& [s, factor] : std::vector<std::pair<float, float>>{{1.5f, 0.99f}, {6, 2}, {30, 5}}) {
        // Spin adds up from step to step, so the wheels are put back to 0 before each speed. At
        // speed 30 one step then turns them by 650 x 0.02 x 5 = 65 degrees.
        for (auto* w : c->wheels) w->transform().setLocalEulerAngles(eng::Vec3(0, 0, 0));
        c->speedThisStep(s);
        c->step();
        const float expected = 650 * dt * factor;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c->wheels[i]->transform().localEulerAngles().x, expected, 1e-3f) << "wheel " << i << " s " << s;
    }
}

// ---------------------------------------------------------------- combo timer

TEST_F(CarDriving, OvertakeComboLapsesWhenItsTimerRunsOut) {
    CarController::overtakesCounter = 3;
    CarController::overtakesScoreBonus = 40;
    // The timer goes from 0.03 to 0.01 and then to -0.01. The step checks it before counting down,
    // so the combo survives the step that takes it below 0 and lapses in the next one, when the
    // bonus also returns to 100.
    CarController::resetOvertakesCounter = 0.03f;
    c->step();
    EXPECT_FLOAT_EQ(CarController::resetOvertakesCounter, 0.01f);
    EXPECT_EQ(CarController::overtakesCounter, 3);
    c->step();
    EXPECT_EQ(CarController::overtakesCounter, 3);  // still above 0 before this step
    c->step();
    EXPECT_EQ(CarController::overtakesCounter, 0);
    EXPECT_EQ(CarController::overtakesScoreBonus, 100.0f);
}

// ---------------------------------------------------------------- skid marks

TEST_F(CarDriving, WheelSpinShiftShowsSkidMarksUntilTheCounterPasses025) {
    HandBuiltCar& h = *c;
    c->gearbox(4, 60);
    CarController::maxSpeed = 0;  // the gearbox leaves the counter alone
    accelerate(true);
    car().shiftSkidMarkCounter = 0.1f;
    CarController::actualSpeed = 8;
    c->step();
    EXPECT_TRUE(h.skid[0]->activeSelf());
    EXPECT_TRUE(h.skid[1]->activeSelf());
    car().shiftSkidMarkCounter = 0.3f;  // past the spin: no change
    // One mark is switched off by hand and the other left on. Both staying that way shows that a
    // counter past 0.25 neither shows nor hides them.
    h.skid[1]->setActive(false);
    c->step();
    EXPECT_TRUE(h.skid[0]->activeSelf());
    EXPECT_FALSE(h.skid[1]->activeSelf());
    accelerate(false);  // coasting clears the counter and the marks
    c->step();
    EXPECT_FALSE(h.skid[0]->activeSelf());
    EXPECT_FALSE(h.skid[1]->activeSelf());
}

TEST_F(CarDriving, HardCorneringAtSpeedMarksTheOuterSideOnly) {
    HandBuiltCar& h = *c;
    c->body.velocity = eng::Vec3(0, 0, 1.99f);  // steering limit +-0.075
    car().turnSpeed = 0;  // the velocity set in the step is 0, so q = -1.99 / 250 for the marks
    // The mark test compares the steering with q + 0.07, where q is -0.00796. Full right steering
    // is limited to 0.075, which is above 0.062, so the left mark shows.
    const float q = -1.99f / 250.0f;
    engine.input().setVirtualAxis("Horizontal", 1.0f);
    c->speedThisStep(12.5f);
    c->step();
    ASSERT_FLOAT_EQ(car().moveHorizontal, 0.075f);
    EXPECT_GT(car().moveHorizontal, q + 0.07f);
    EXPECT_TRUE(h.skid[0]->activeSelf());
    EXPECT_FALSE(h.skid[1]->activeSelf());
    EXPECT_FALSE(sound->skid.mute());
    EXPECT_FLOAT_EQ(sound->skid.volume(), 0.4f);
    // Straight: 0 < -q + 0.02, so the right mark shows (the left one stays).
    engine.input().setVirtualAxis("Horizontal", 0.0f);
    c->speedThisStep(12.5f);
    c->step();
    EXPECT_TRUE(h.skid[1]->activeSelf());
    EXPECT_TRUE(h.skid[0]->activeSelf());
    // At a road edge both go out.
    CarController::xLimitLeft = c->object.transform().position().x;
    c->speedThisStep(12.5f);
    c->step();
    EXPECT_FALSE(h.skid[0]->activeSelf());
    EXPECT_FALSE(h.skid[1]->activeSelf());
    EXPECT_TRUE(sound->skid.mute());
}

}  // namespace
