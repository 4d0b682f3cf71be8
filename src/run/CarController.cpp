/*
 * Drives the player's car in fixed physics steps and ends the run on a hard hit. The throttle
 * isDoubleSpeed is the central state: gears, drag, brakes, road edges and bumps change it, and the
 * speed, the body's velocity and, through the speed, the revs follow from it. onEnable resets the
 * throttle and the input flags, and onStart builds the wheels, paint and gearbox that the driving
 * step relies on. A contact with traffic leads to crash, which zeroes the motion factors so that
 * later steps keep the car still, or to bump. Much of the state is class-wide, so it outlives a
 * single car object.
 */
#include "run/CarController.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "classic_menus/carSelection.h"
#include "data/HelperScript.h"
#include "data/IfPresent.h"
#include "data/Prefs.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenService.h"
#include "run/AccelerationIndicator.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run/wheelSetsScript.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation
// without any explicit call.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("CarController", &CarController::ResetStatics);
}  // namespace

// ---------------------------------------------------------------- class-wide state

CarController::Event CarController::gameEnded;
CarController::Event CarController::switchOnMagnetPower;
CarController::Event CarController::switchOFFMagnetPower;

// The throttle, a multiplier and not a speed. With carSpeed 2 the driving step makes actualSpeed
// four times this value: 0.5 gives 2 and 1.5 gives 6. Since it is class-wide,
// AccelerationIndicator can lower it as well.
float CarController::isDoubleSpeed = 1.0f;
float CarController::actualSpeed = 2.5f;
float CarController::maxSpeed = 0.0f;
float CarController::accelerationFactor = 0.0f;
float CarController::RPM = 0.0f;
float CarController::currentGear = 1.0f;
std::string CarController::testDisplay = "0";
eng::Vec3 CarController::playerVelocity{0, 0, 0};
eng::Vec3 CarController::thisPosition{0, 0, 0};
// The driving step clamps the car's x to these two. While both are 0 the car is held at x = 0 and
// counts as touching the road edge, so they must be set before driving starts.
float CarController::xLimitLeft = 0.0f;
float CarController::xLimitRight = 0.0f;
float CarController::yStart = 0.0f;
float CarController::xStart = 0.0f;
int CarController::overtakesCounter = 0;
// Seconds left in the overtake combo. The driving step counts it down; once it is no longer
// positive the counter returns to 0 and the bonus to 100.
float CarController::resetOvertakesCounter = 0.0f;
float CarController::overtakesScoreBonus = 0.0f;
float CarController::myXaccel = 0.0f;
float CarController::acceleratia = 0.0f;
std::string CarController::carName;
float CarController::distanceToZeroOnZ = 0.0f;
bool CarController::hasCrashed = false;

// Repeats the initial values above, so a changed default has to be changed in both places. The
// three events are not touched: their subscribers stay until they unsubscribe.
void CarController::ResetStatics() {
    isDoubleSpeed = 1.0f;
    actualSpeed = 2.5f;
    maxSpeed = 0.0f;
    accelerationFactor = 0.0f;
    RPM = 0.0f;
    currentGear = 1.0f;
    testDisplay = "0";
    playerVelocity = eng::Vec3(0, 0, 0);
    thisPosition = eng::Vec3(0, 0, 0);
    xLimitLeft = 0.0f;
    xLimitRight = 0.0f;
    yStart = 0.0f;
    xStart = 0.0f;
    overtakesCounter = 0;
    resetOvertakesCounter = 0.0f;
    overtakesScoreBonus = 0.0f;
    myXaccel = 0.0f;
    acceleratia = 0.0f;
    carName.clear();
    distanceToZeroOnZ = 0.0f;
    hasCrashed = false;
}

// ---------------------------------------------------------------- events

CarController::Event::Token CarController::Event::subscribe(Handler handler) {
    // Tokens count up and are not reused after an unsubscribe, so raise can tell a removed handler
    // from one added later.
    const Token t = next_++;
    handlers_.emplace_back(t, std::move(handler));
    return t;
}

// A token that is not subscribed is ignored. The return straight after the erase is needed because
// erasing invalidates the iterator the loop would go on to advance.
void CarController::Event::unsubscribe(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if (it->first == token) {
            handlers_.erase(it);
            return;
        }
}

void CarController::Event::raise(eng::Object* sender, const EventArgs& args) {
    // Handlers may subscribe or unsubscribe while this runs: call each one that
    // was subscribed at the start and still is when its turn comes.
    std::vector<Token> tokens;
    tokens.reserve(handlers_.size());
    for (const auto& h : handlers_) tokens.push_back(h.first);
    for (Token t : tokens)
        for (const auto& h : handlers_)
            if (h.first == t) {
                // Called through a copy, because a handler that unsubscribes itself would
                // otherwise destroy the function object it is running in. The break is just as
                // necessary: the call may have changed handlers_, which leaves this range loop's
                // iterators invalid. A handler added during the raise waits for the next one.
                Handler fn = h.second;
                fn(sender, args);
                break;
            }
}

// ---------------------------------------------------------------- helpers

namespace {

// Out-of-order bounds give lo, as a plain "below lo, above hi" test does.
float clampf(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// One row of a revs table: RPM = clamp(lerp(RPM, T, dt * L), lo, hi) with
// T = base + (af - F) * a + s * b + c, or T = base for a fixed row, and
// lo = loBase + loPerGear * g.
struct RevsRow {
    float base, F, a, b, c;
    bool fixed;
    float L;
    float loBase, loPerGear;
    float hi;
};

constexpr float G = 120.0f;  // the usual per-gear floor step

// [gear count - 3][gear - 1]
const RevsRow accelerateRows[3][5] = {
    {
        {3000, 25, -20, 400, -1000, false, 6, 1800, 0, 7000},
        {2400, 25, -23, 420, -2200, false, 6, 2000, G, 7000},
        {2400, 25, -30, 430, -3300, false, 6, 2000, G, 7000},
    },
    {
        {3000, 50, -20, 500, -1400, false, 6, 2000, 0, 7000},
        {2400, 50, -35, 530, -2700, false, 6, 2000, G, 7000},
        {2400, 50, -45, 490, -3900, false, 6, 2000, G, 7000},
        {2400, 50, -55, 490, -5000, false, 6, 2000, 100, 7000},
    },
    {
        {3400, 50, -10, 550, -1300, false, 6, 2100, 0, 7000},
        {2400, 50, -15, 530, -2500, false, 6, 2000, G, 7000},
        {2400, 50, -25, 480, -3600, false, 6, 2000, G, 7000},
        {2400, 50, -25, 480, -4800, false, 6, 2000, G, 7000},
        {2400, 50, -30, 480, -6000, false, 6, 2000, G, 7000},
    },
};

// For a released throttle. The top gear of each gearbox is a fixed row, so its revs ease towards
// one value whatever the speed. With 5 gears in fifth, 5000 revs and a step of 0.02 s, L = 1 moves
// them by 0.02 of the gap to 3800, giving 4976.
const RevsRow coastRows[3][5] = {
    {
        {2000, 25, -20, 400, -1000, false, 6, 1800, 0, 5000},
        {2400, 25, -25, 400, -2900, false, 6, 2000, G, 5000},
        {2500, 0, 0, 0, 0, true, 1, 2000, G, 5000},
    },
    {
        {2400, 50, -20, 400, -1450, false, 6, 2000, 0, 4000},
        {2400, 50, -25, 450, -2900, false, 6, 2000, G, 4000},
        {2400, 50, -35, 450, -4050, false, 6, 2000, G, 4000},
        {3000, 0, 0, 0, 0, true, 1, 2000, G, 5000},
    },
    {
        {2400, 50, -10, 500, -1300, false, 6, 2100, 0, 7000},
        {2400, 50, -15, 450, -2500, false, 6, 2000, G, 7000},
        {2400, 50, -25, 420, -3450, false, 6, 2000, G, 7000},
        {2400, 50, -25, 420, -4600, false, 6, 2000, G, 7000},
        {3800, 0, 0, 0, 0, true, 1, 2000, G, 7000},
    },
};

// Used while braking. The fixed top gear of the 3 and 5 gear boxes has L = 6 here, so the revs
// fall faster than when coasting: in fifth, from 5000 towards 3800, a step of 0.02 s gives 4856
// instead of 4976.
const RevsRow brakeRows[3][5] = {
    {
        {2400, 25, -20, 400, -1000, false, 6, 1800, 0, 5000},
        {2400, 25, -25, 500, -2900, false, 6, 2000, G, 5000},
        {3400, 0, 0, 0, 0, true, 6, 2000, G, 5000},
    },
    {
        {2400, 50, -20, 400, -1400, false, 4, 2000, 0, 4200},
        {2400, 50, -25, 450, -2800, false, 4, 2000, G, 4200},
        {2400, 50, -35, 450, -4350, false, 4, 2000, G, 4200},
        {3400, 0, 0, 0, 0, true, 1, 2000, G, 4200},
    },
    {
        {2400, 50, -10, 500, -1300, false, 6, 2100, G, 7000},
        {2400, 50, -15, 450, -2500, false, 6, 2000, G, 7000},
        {2400, 50, -25, 420, -3450, false, 6, 2000, G, 7000},
        {2400, 50, -25, 420, -4600, false, 6, 2000, G, 7000},
        {3800, 0, 0, 0, 0, true, 6, 2000, G, 7000},
    },
};

// Divisors of maxSpeed bounding the gear windows: gear 1 is s < M/d[0], gear k
// is M/d[k-2] < s < M/d[k-1].
const float gearDivisors[3][5] = {
    {18.0f, 10.9f, 9.9f},
    {23.4f, 14.5f, 11.2f, 9.9f},
    {27.0f, 16.8f, 12.5f, 10.3f, 9.9f},
};

// An empty part matches every text, as find then returns 0.
bool isIn(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The shown speed into testDisplay, rewritten only when its digits change.
void showSpeed(long long shown) {
    // A long long needs at most 20 characters with its sign, so the conversion cannot run out of
    // room. to_chars writes no terminator, which is why the length is carried along in n.
    char buf[24];
    const std::size_t n = static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, shown).ptr - buf);
    std::string& text = CarController::testDisplay;
    if (text.size() != n || text.compare(0, n, buf, n) != 0) text.assign(buf, n);
}

}  // namespace

eng::Rigidbody* CarController::body() {
    // Looked up on first use and kept. An object without a Rigidbody gives null and is searched
    // again on the next call, so callers test the result.
    if (!body_) body_ = gameObject().getComponent<eng::Rigidbody>();
    return body_.get();
}

// The exact comparisons work because onStart stores whole numbers. The result 0 means no usable
// gearbox: the window, revs and throttle methods then do nothing, which also keeps n - 3 from
// indexing outside the tables.
int CarController::gearCount() const {
    if (maxGear == 3.0f) return 3;
    if (maxGear == 4.0f) return 4;
    if (maxGear == 5.0f) return 5;
    return 0;
}

// Finds the gear whose speed window holds s, or 0 for none. With maxSpeed 140 and 4 gears the
// bounds are 5.98, 9.66, 12.5 and 14.14, so a speed of 8 gives gear 2 and 15 gives 0. The
// comparisons are strict, so a speed exactly on a bound gives 0 too; when coasting or braking the
// caller then keeps its gear.
int CarController::windowGear(float s, bool coasting) const {
    const int n = gearCount();
    if (n == 0) return 0;
    const float* d = gearDivisors[n - 3];
    const float M = maxSpeed;
    if (s < M / d[0]) return 1;
    for (int k = 2; k <= n; ++k) {
        const float lo = M / d[k - 2];
        // Coasting with 4 gears, gear 2 ends early: M/16.5 up to M/14.5 keeps the gear.
        const float hi = (coasting && n == 4 && k == 2) ? M / 16.5f : M / d[k - 1];
        if (s > lo && s < hi) return k;
    }
    return 0;
}

// Moves RPM part of the way to the row's target, then clamps it. Accelerating with 4 gears in
// first, factor 50 and speed 4, the target is 3000 + 0 + 2000 - 1400 = 3600. From 2000 revs, a
// step of 0.02 s covers 0.12 of the gap and gives 2192.
void CarController::updateRevs(RevsTable table, float s, float dt) {
    const int n = gearCount();
    if (n == 0) return;
    const float g = currentGear;
    const int gi = static_cast<int>(g);
    // currentGear is a public float that indexes the tables, so a fraction or a gear outside 1 to
    // n leaves the revs as they are.
    if (static_cast<float>(gi) != g || gi < 1 || gi > n) return;
    const RevsRow& row = table == RevsTable::Accelerating ? accelerateRows[n - 3][gi - 1]
                         : table == RevsTable::Coasting   ? coastRows[n - 3][gi - 1]
                                                          : brakeRows[n - 3][gi - 1];
    const float af = accelerationFactor;
    const float target = row.fixed ? row.base : row.base + (af - row.F) * row.a + s * row.b + row.c;
    // The floor rises with the gear: a row with loBase 2000 and the usual step holds second gear
    // at 2240 revs or more and third at 2360.
    const float lo = row.loBase + row.loPerGear * g;
    RPM = clampf(eng::lerp(RPM, target, dt * row.L), lo, row.hi);
}

// The time spent so far changing up into this gear. Gear 1 is entered without a pause and has no
// timer, so it gives nullptr, as does a number outside 2 to 6.
float* CarController::shiftPause(int gear) {
    switch (gear) {
    case 2: return &shiftGearPause2;
    case 3: return &shiftGearPause3;
    case 4: return &shiftGearPause4;
    case 5: return &shiftGearPause5;
    case 6: return &shiftGearPause6;
    default: return nullptr;
    }
}

// Keeps the shift sound to one play per gear change, though the pause lasts many steps. It covers
// the same gears as shiftPause, with nullptr for the others.
bool* CarController::shiftSoundPlayed(int gear) {
    switch (gear) {
    case 2: return &playedShiftGearSound2;
    case 3: return &playedShiftGearSound3;
    case 4: return &playedShiftGearSound4;
    case 5: return &playedShiftGearSound5;
    case 6: return &playedShiftGearSound6;
    default: return nullptr;
    }
}

// The throttle gained in one fixed step, not per second, so changing the step length changes how
// fast the car accelerates. With 4 gears and factor 50, first gear adds about 0.0087 and fourth
// 0.00175. In fourth, the drag of 0.0013 that the driving step takes off at 0.02 s leaves a net
// gain of about 0.0004.
float CarController::throttleIncrement(int gear) const {
    const float af = accelerationFactor;
    switch (gearCount()) {
    case 3:
        switch (gear) {
        case 1: return af / 9500.0f + 0.0025f;
        case 2: return af / 15000.0f + 0.002f;
        case 3: return af / 35000.0f + 0.0017f;
        }
        break;
    case 4:
        switch (gear) {
        case 1: return af / 9500.0f + 0.0034f;
        case 2: return af / 18000.0f + 0.0026f;
        case 3: return af / 30000.0f + 0.0016f;
        case 4: return af / 40000.0f + 0.0005f;
        }
        break;
    case 5:
        switch (gear) {
        case 1: return af / 8000.0f + 0.0012f;
        case 2: return af / 10000.0f + 0.001f;
        case 3: return af / 24000.0f + 0.0008f;
        case 4: return af / 28000.0f + 0.0006f;
        case 5: return af / 30000.0f + 0.0002f;
        }
        break;
    }
    return 0.0f;
}

// Picks the gear for the speed and adds its throttle gain, with a pause of about 0.2 s before each
// change to the next gear up. Without a window there is no gain while the drag goes on, so the
// speed falls back under the bound and hovers near maxSpeed / 9.9.
void CarController::accelerationWindows(float s, float dt) {
    const int n = gearCount();
    const int k = windowGear(s, false);
    if (k == 0) return;  // at or above the top, or exactly on a bound: the car tops out
    if (k == 1) {
        currentGear = 1;
        isDoubleSpeed += throttleIncrement(1);
        return;
    }
    // k is 2 to 5 from here on, a range for which both lookups return a pointer.
    float& pause = *shiftPause(k);
    bool& played = *shiftSoundPlayed(k);
    const float af = accelerationFactor;
    // Only a change up from the gear just below pauses. After slowing down, currentGear is above k
    // or equal to it and the gear is taken at once. During the pause currentGear stays at the old
    // gear, which is what keeps this test true on the following steps until the timer reaches 0.2.
    if (currentGear == static_cast<float>(k - 1) && pause < 0.2f) {
        // Shift pause: no throttle gain while the gear changes.
        pause += dt;
        if (!played) {
            playShiftGearSound();
            played = true;
        }
        if (n >= 4) showNitrousParticle();
        if (n == 4 && k == 2) {
            // The revs flare during the change: 30 a step at factor 50, or 45 at factor 80. The
            // driving step skips updateRevs while this timer runs, as it would pull the revs back
            // to their target.
            RPM += 30.0f + (af - 50.0f) * 0.5f;
            // Grows at twice the real time, so it passes 0.25 about 0.12 s into the change.
            // skidMarks switches the wheel-spin marks on below that value and off when the counter
            // is back at 0.
            shiftSkidMarkCounter += 2.0f * dt;
        }
        if (n == 5 && k == 2) {
            RPM += 40.0f + (af - 80.0f) * 0.5f;
            shiftSkidMarkCounter += 2.0f * dt;
        }
        if (n == 5 && k == 3) RPM += 40.0f + (af - 80.0f) * 0.5f;
        return;
    }
    // The change is complete. Clearing the timer and the sound flag here readies both for the next
    // shift into this gear, and driving step 12 reads a zero timer as no shift in progress.
    currentGear = static_cast<float>(k);
    pause = 0;
    played = false;
    isDoubleSpeed += throttleIncrement(k);
    if (n >= 4) {
        hideNitrousParticle();
        if (k == 2) shiftSkidMarkCounter = 0;
    }
}

// ---------------------------------------------------------------- driving step

void CarController::onFixedUpdate() {
    // The order of the steps below matters. The gearbox works on the speed left by the previous
    // step, step 5 turns the throttle into the new speed, and braking, wheels, steering gain and
    // skid marks use that new value. A throttle change made after step 5 shows in actualSpeed one
    // step later.
    eng::Rigidbody* rb = body();
    if (!rb) return;
    eng::Input& input = engine().input();
    const float dt = engine().time().fixedDeltaTime();
    const bool accelerating = AccelerationIndicator::isAccelerating;
    const bool brakes = UiGamePlay::IsBrakesOn;
    const int n = gearCount();

    // 1. What the body did in the last step.
    playerVelocity = rb->velocity;

    // 2. Overtake combo timer.
    if (resetOvertakesCounter > 0) {
        resetOvertakesCounter -= dt;
    } else {
        overtakesCounter = 0;
        overtakesScoreBonus = 100;
    }

    // 3. Throttle drag.
    if (accelerating && isDoubleSpeed > 0.5f) isDoubleSpeed -= dt / 15.0f;
    if (!accelerating) hideNitrousParticle();

    // 4. Gearbox, on the speed published by the last step.
    float s = actualSpeed;
    if (accelerating && s > 0) {
        // While revs are held, accelerationWindows alone moves RPM. With 4 gears that is the whole
        // pause of the shift into second.
        const bool revsHeld = (n == 4 && shiftGearPause2 > 0) || (n == 5 && shiftGearPause2 > 0 && shiftGearPause3 > 0);
        if (!revsHeld) updateRevs(RevsTable::Accelerating, s, dt);
        accelerationWindows(s, dt);
    } else {
        shiftSkidMarkCounter = 0;
        // Above speed 4 AccelerationIndicator takes off the same rate per frame, so the two
        // together cost 0.1 of throttle a second, or 0.4 of speed with carSpeed 2. Between 2 and 4
        // only this line applies, and at 2 or below the car rolls on without loss.
        if (s > 2 && !brakes) isDoubleSpeed -= dt / 20.0f;
        if (!brakes) {
            updateRevs(RevsTable::Coasting, s, dt);
            if (const int k = windowGear(s, true)) currentGear = static_cast<float>(k);
        }
    }

    // 5. Speed.
    actualSpeed = carSpeed * isDoubleSpeed * 2.0f / brakeSpeed;
    // The divisor counts for one step only: a larger value set from elsewhere slows this step's
    // speed and has to be set again for the next.
    brakeSpeed = 1;
    s = actualSpeed;

    // 6. Braking.
    if (brakes && isDoubleSpeed > 0) {
        // The loss per second shrinks as the car slows. With brakesFactor 50 and a step of 0.02 s,
        // a speed of 8 loses 0.077 of throttle, about 0.31 of speed. At 2 or below nothing is
        // taken, so the brakes slow the car to a crawl and do not stop it.
        if (s > 6)
            isDoubleSpeed -= dt * brakesFactor / 13.0f;
        else if (s > 2.4f && s < 6)
            isDoubleSpeed -= dt * brakesFactor / 22.0f;
        else if (s > 2 && s < 2.4f)
            isDoubleSpeed -= dt * brakesFactor / 38.0f;
        updateRevs(RevsTable::Braking, s, dt);
        if (const int k = windowGear(s, false)) currentGear = static_cast<float>(k);
    }

    // 7. Wheels: spin, then steer the front pivots.
    wheelRotation = moveHorizontal != 0 ? moveHorizontal * 10.0f : 0.0f;
    // Degrees for this step. With wheelSpeed 650 and 0.02 s, a speed of 6 turns the wheels by 26
    // degrees, and the cap from speed 15 on gives 65. The lower limit of 0.99 keeps them turning
    // at a crawl; after a crash they stop because wheelSpeed is 0.
    const float spin = wheelSpeed * dt * clampf(s / 3.0f, 0.99f, 5.0f);
    for (std::size_t i = 0; i < wheelObjs.size(); ++i) {
        if (i >= 2 && brakes) continue;  // the rear wheels lock while braking
        if (eng::GameObject* w = wheelObjs[i].get()) w->transform().rotate(eng::Vec3(spin, 0, 0), eng::Space::Self);
    }
    if (frontWheels[0] && frontWheels[1])
        for (auto& pivot : frontWheels) {
            // Only the yaw is replaced; the pivot's own x and z angles are kept. On mobile the
            // lean input reaches at most 0.3 * 1.18 = 0.354, which steers the wheels by about 30
            // degrees.
            eng::Transform& t = pivot->transform();
            const eng::Vec3 e = t.eulerAngles();
            t.setEulerAngles(eng::Vec3(e.x, rotationFromAcc * 85.0f, e.z));
        }

    // 8. Steering gain by speed; a speed exactly on a bound keeps the gain.
    if (s < 5)
        moveHorizontalBoost = 1.0f;
    else if (s > 5 && s < 7)
        moveHorizontalBoost = 1.02f;
    else if (s > 7 && s < 9)
        moveHorizontalBoost = 1.04f;
    else if (s > 9 && s < 12)
        moveHorizontalBoost = 1.06f;
    else if (s > 12 && s < 13)
        moveHorizontalBoost = 1.11f;
    else if (s > 13 && s < 15)
        moveHorizontalBoost = 1.14f;
    else if (s > 15)
        moveHorizontalBoost = 1.18f;

    // 9. Steering input of the chosen scheme.
    const bool onScreen = ControlType == ControlTypes::Buttons || ControlType == ControlTypes::Steering;
    const float axis = input.getAxis("Horizontal");
    const float accelX = input.acceleration().x;
    if (onScreen) {
        // A third of the axis already gives the full 0.75 before the speed gain: 0.333 * 2.25 =
        // 0.75.
        const float target = clampf(axis * 2.25f, -0.75f, 0.75f) * moveHorizontalBoost;
        xAccelerationInput = target;
        // The blend starts from myXaccel, which this step does not update, and not from the
        // previous moveHorizontal. The steering therefore follows the axis directly and drops back
        // as soon as the axis returns to 0.
        moveHorizontal = eng::lerp(myXaccel, target, smoothSpeed * dt * 9.0f);
    } else if (ControlType == ControlTypes::Accelerometer) {
        // Here the blend does start from the previous moveHorizontal, so the steering builds up
        // over several steps, faster with better handling: the rate is 7 at handling 0 and 9 at
        // handling 60.
        const float target = clampf(accelX * 1.1f, -0.5f, 0.5f) * moveHorizontalBoost;
        xAccelerationInput = target;
        if (target != 0.0f && target != -0.25f && target != 0.25f)
            moveHorizontal = eng::lerp(moveHorizontal, target, smoothSpeed * dt * (handlingFactor / 30.0f + 7.0f));
    }

    // 10. Lateral limit (the faster and the better the handling, the more the
    // car may steer), then the motion and the road bounds.
    const float q = (rb->velocity.z - 1.99f) / (250.0f - 0.4f * handlingFactor);
    // With a forward velocity of 11.99 and handling 50, q is 10 / 230 = 0.043 and the steering is
    // limited to 0.118 either way. The velocity read for q is still the one from before the
    // assignment below.
    moveHorizontal = clampf(moveHorizontal, -0.075f - q, q + 0.075f);
    // turnSpeed scales the forward motion as well as the sideways one, so a crash stops both by
    // zeroing it. The vertical part is 0 and the height is pinned to yStart below.
    rb->velocity = eng::Vec3(moveHorizontal, 0.0f, carSpeed * 0.3f * isDoubleSpeed) * turnSpeed;
    const eng::Vec3 p = rb->position();
    const float px = clampf(p.x, xLimitLeft, xLimitRight);
    rb->movePosition(eng::Vec3(px, yStart, p.z));
    zRotationBoost = 30;

    // 11. Road edges (a clamped x sits exactly on a bound) and the lean input.
    if (px == xLimitRight || px == xLimitLeft) {
        // The lean fades out at the edge while the penalty is taken once per touch: reducedSpeed
        // blocks it until the car has left the edge. A throttle of 2 drops to 1.6, and one of 0.9
        // or less is set to 0.5, so the penalty does not push the throttle below 0.5.
        rotationFromAcc = eng::lerp(rotationFromAcc, 0.0f, dt * 20.0f);
        if (!reducedSpeed) {
            isDoubleSpeed = isDoubleSpeed > 0.9f ? isDoubleSpeed - 0.4f : 0.5f;
            playRoadSideBump();
            reducedSpeed = true;
        }
    } else {
        reducedSpeed = false;
        if (input.isMobile()) {
            // On mobile the lean is eased from the raw input, not from the limited moveHorizontal,
            // so the body can lean further than the car is allowed to steer. Elsewhere it equals
            // moveHorizontal.
            const float lean = onScreen ? axis : accelX;
            rotationFromAcc = eng::lerp(rotationFromAcc,
                                        clampf(lean * 1.35f, -0.3f, 0.3f) * clampf(moveHorizontalBoost, 0.0f, 1.25f),
                                        dt * 5.0f);
        } else {
            rotationFromAcc = moveHorizontal;
        }
    }
    acceleratia = moveHorizontal;

    // 12. Pitch and body rotation.
    const float r = rotationFromAcc * zRotationBoost;
    // Negative pitch lifts the nose and positive pitch lowers it. Each counter moves until it
    // passes its maximum: with the default 2.0 the nose is up after about 0.2 s of throttle, and
    // with 2.6 it is down after about 0.12 s of braking. Acceleration is tested first and resets
    // the brake counter, and the braking branch does the reverse, so the two do not add up.
    float pitch = 0;
    float roll = 1.0f;
    if (accelerating && accelerateRotationCounter < 3) {
        brakeRotationCounter = 0;
        const bool shifting = shiftGearPause2 != 0 || shiftGearPause3 != 0 || shiftGearPause4 != 0 ||
                              shiftGearPause5 != 0 || shiftGearPause6 != 0;
        if (!shifting && accelerateRotationCounter > -maxAccelerationRotation)
            accelerateRotationCounter -= dt * 10.0f;  // nose up
        if (shifting && accelerateRotationCounter < 0) accelerateRotationCounter += dt * 15.0f;  // drops while shifting
        pitch = accelerateRotationCounter;
        roll = 0.8f;
    } else if (brakes && brakeRotationCounter < 5 && s > 2.01f) {
        accelerateRotationCounter = 0;
        if (brakeRotationCounter < maxBrakesRotation) brakeRotationCounter += dt * 22.0f;  // nose down
        pitch = brakeRotationCounter;
        roll = 0.8f;
    } else {
        if (!accelerating && !brakes) {
            if (accelerateRotationCounter < 0) accelerateRotationCounter += dt * 15.0f;
            brakeRotationCounter = eng::lerp(brakeRotationCounter, 0.0f, dt * 12.0f);
        }
        pitch = brakeRotationCounter != 0 ? brakeRotationCounter : accelerateRotationCounter;
        roll = 1.0f;
    }
    // The root gets yaw and roll only; the visible body below it takes the pitch too. At the
    // largest mobile lean, r is 0.354 * 30 = 10.6, and the default factors make that 8.5 degrees
    // of yaw and 4.8 of roll.
    rb->transform().setEulerAngles(eng::Vec3(0.0f, r * rotationFactorY, r * 0.7f * rotationFactorZ));
    if (carBody) carBody->transform().setEulerAngles(eng::Vec3(pitch, r * rotationFactorY, r * roll * rotationFactorZ));

    // 13. The shown speed, halves to even (the text is rebuilt when it changes).
    showSpeed(static_cast<long long>(std::nearbyint(s * 10.0f)));

    // 14. Skid marks.
    skidMarks(s, brakes, px);

    // 15. Where the car is now.
    thisPosition = transform().position();
}

// Chooses one cause of skidding per step, in order of priority: braking above speed 4, then the
// wheel spin of a gear change, then hard cornering above speed 10. px is the clamped x of this
// step, so comparing it for equality with the limits tells whether the car is at the edge.
void CarController::skidMarks(float s, bool brakes, float px) {
    if (brakes && s > 4) {
        setSkidMarks(true);
        playSkidMarkSound(2.5f);
        return;
    }
    if (s <= 10 || brakes) {
        // Wheel-spin shifts.
        if (shiftSkidMarkCounter > 0 && shiftSkidMarkCounter < 0.25f) {
            // From 0.25 up to the end of the shift neither branch applies, so the marks switched
            // on here stay on until the counter is set to 0.
            setSkidMarks(true);
            playSkidMarkSound(1.0f);
        } else if (shiftSkidMarkCounter == 0) {
            setSkidMarks(false);
            stopSkidMarkSound();
        }
        return;
    }
    // Cornering hard at speed.
    eng::Rigidbody* rb = body();
    // The same q as in step 10, but taken from the velocity that step has just set. The right-hand
    // threshold is q + 0.07 against a steering limit of q + 0.075, so marks appear only when the
    // steering is nearly at its limit.
    const float q = (rb->velocity.z - 1.99f) / (250.0f - 0.4f * handlingFactor);
    if (moveHorizontal > q + 0.09f - 0.02f && px != xLimitRight) {
        setSkidPair(leftSkidMark, leftSkidMark2, true);
        playSkidMarkSound(0.4f);
    } else if (moveHorizontal < -q + 0.02f && px != xLimitLeft) {
        setActive(rightSkidMark, true);
        playSkidMarkSound(0.4f);
    } else if (px == xLimitRight || px == xLimitLeft) {
        setSkidMarks(false);
        stopSkidMarkSound();
    } else {
        // Testing for an active mark first means the sound is stopped on the step the marks go off
        // and not again on each straight step after it.
        if ((leftSkidMark && leftSkidMark->activeSelf()) || (rightSkidMark && rightSkidMark->activeSelf())) {
            setSkidPair(leftSkidMark, rightSkidMark, false);
            stopSkidMarkSound();
        }
        if (leftSkidMark2 && rightSkidMark2 && (leftSkidMark2->activeSelf() || rightSkidMark2->activeSelf()))
            setSkidPair(leftSkidMark2, rightSkidMark2, false);
    }
}

void CarController::setSkidPair(const eng::Ref<eng::GameObject>& a, const eng::Ref<eng::GameObject>& b, bool on) {
    setActive(a, on);
    setActive(b, on);
}

void CarController::setSkidMarks(bool on) {
    setSkidPair(leftSkidMark, rightSkidMark, on);
    // The second pair is optional and is switched only when both of its marks exist.
    if (leftSkidMark2 && rightSkidMark2) setSkidPair(leftSkidMark2, rightSkidMark2, on);
}

// ---------------------------------------------------------------- operations

void CarController::FncChangeControls(int controller) { ControlType = static_cast<ControlTypes>(controller); }

// Also switches the boost audio on. Hiding the particles does not switch it off again; crash does
// that.
void CarController::showNitrousParticle() {
    setActive(particleParent, true);
    setEngineSoundEnabled(true);
}

void CarController::hideNitrousParticle() {
    setActive(particleParent, false);
}

// Subscribers receive a null sender, so a handler cannot use it to find the car. switchoffmagnet
// has the same effect.
void CarController::EndMagnetPower() {
    if (switchOFFMagnetPower.hasSubscribers()) switchOFFMagnetPower.raise(nullptr, EventArgs{});
}

void CarController::switchoffmagnet() {
    if (switchOFFMagnetPower.hasSubscribers()) switchOFFMagnetPower.raise(nullptr, EventArgs{});
}

// Puts the selected colour's material into each slot whose material name contains the template
// name and an underscore. For a template "CarA", a slot named "CarA_x" is replaced while "Glass"
// is kept. A missing renderer, catalogue, colour set or material, or an id out of range, leaves
// the body as it is.
void CarController::paintBody(eng::GameObject& bodyObject, const std::string& templateName) {
    auto* renderer = bodyObject.getComponent<eng::Renderer>();
    if (!renderer) return;
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    if (!catalogue) return;
    const int car = catalogue->CurVehicleId;
    if (car < 0 || car >= static_cast<int>(catalogue->ClsCars.size())) return;
    const auto& colors = catalogue->ClsCars[static_cast<std::size_t>(car)].SO_VehicleColors;
    if (!colors) return;
    const int id = colors->CurColorId;
    if (id < 0 || id >= static_cast<int>(colors->ClsColors.size())) return;
    std::shared_ptr<eng::Material> paint = colors->ClsColors[static_cast<std::size_t>(id)].AssociatedMaterial.Get();
    if (!paint) return;
    // Edited as a local list and handed back in one call; changing the list alone would not
    // repaint anything.
    std::vector<std::shared_ptr<eng::Material>> slots = renderer->sharedMaterials();
    const std::string marker = templateName + "_";
    for (auto& m : slots)
        if (m && isIn(m->name, marker)) m = paint;
    renderer->setMaterials(std::move(slots));
}

void CarController::ApplySelectedMaterialToBody() {
    if (!carBody) return;
    eng::Transform* b = carBody->transform().find("body");
    if (!b) return;
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    if (!catalogue) return;
    const int car = catalogue->CurVehicleId;
    if (car < 0 || car >= static_cast<int>(catalogue->ClsCars.size())) return;
    // The name comes from the catalogue and not from carName, so this does not depend on onStart
    // having run.
    paintBody(b->gameObject(), catalogue->ClsCars[static_cast<std::size_t>(car)].PlayerCar.Name);
}

// ---------------------------------------------------------------- activation and set-up

void CarController::onEnable() {
    // Both flags have to be cleared. If only the class-wide one were, the indicator's next update
    // would set it again from a control still marked as pressed.
    AccelerationIndicator::isAccelerating = false;
    if (AccelerationIndicator::Static) AccelerationIndicator::Static->isAccelerationPressed = false;
    thisTrans = &gameObject();
    eng::Camera* camera = engine().render().mainCamera();
    mainCamera = camera ? &camera->gameObject() : nullptr;
    // With carSpeed 2 this gives speed 2, the same value onStart puts into actualSpeed, so the
    // first step begins without a jump.
    isDoubleSpeed = 0.5f;
    camScript = mainCamera ? mainCamera->getComponent<carCamera>() : nullptr;
    if (camScript) camScript->targetTrans = &gameObject();
    if (SO_MainManager* settings = SO_MainManager::Instance()) {
        ControlType = settings->ControlType;
        // Replaces any earlier listener; never called once this car is gone.
        settings->DelControllerType.set([this](ControlTypes c) { FncChangeControls(static_cast<int>(c)); }, this);
    }
}

void CarController::onStart() {
    eng::Engine& e = engine();
    eng::GameObject& self = gameObject();

    // 1. The template's name: the object's name less the copy suffix "(Clone)".
    const std::string& name = self.name();
    // Seven is the length of "(Clone)": "CarA(Clone)" becomes "CarA". The last seven characters
    // are cut without checking what they are, so the object must be an instantiated copy. The
    // result goes into the wheel set's path and the paint's material names.
    carName = name.size() >= 7 ? name.substr(0, name.size() - 7) : name;

    // 2-3. The wheel set, kept at its template offsets relative to the car.
    eng::GameObject* wheels = e.instantiate("WheelSets/" + carName + "/" + carName + "_WS_1");
    selectedCarWheels = wheels;
    if (wheels) {
        if (auto* set = wheels->getComponent<wheelSetsScript>()) {
            wheelObjs[0] = set->RightFrontWheel;
            wheelObjs[1] = set->LeftFrontWheel;
            // A set with a joined rear axle puts that one object into both rear slots. The slot
            // order matters: the driving step treats 0 and 1 as front wheels and locks 2 and 3
            // while braking.
            wheelObjs[2] = set->WheelsBack ? set->WheelsBack : set->RightBackWheel;
            wheelObjs[3] = set->WheelsBack ? set->WheelsBack : set->LeftBackWheel;
            frontWheels[0] = set->RightFrontWheelParent;
            frontWheels[1] = set->LeftFrontWheelParent;
        }
        // Read before the new parent is set and written back afterwards, so the offsets hold
        // whatever reparenting does to the local values.
        const eng::Vec3 localPosition = wheels->transform().localPosition();
        const eng::Vec3 localScale = wheels->transform().localScale();
        wheels->setParent(&self);
        wheels->transform().setLocalPosition(localPosition);
        wheels->transform().setLocalScale(localScale);
    }

    // 4. The city level's cars are a little smaller.
    if (e.scenes().activeName() == "City") self.transform().setLocalScale(self.transform().localScale() * 0.9f);

    // 5. Paint. Two spaces stored for the car keep the template's materials.
    const std::string paint = e.prefs().getString(Prefs::CarColorKey(static_cast<std::size_t>(paintKeyCarIndex())), "");
    // Logged when a paint is stored; a car never painted adds no line.
    if (!paint.empty()) e.log().info("Paint \"" + paint + "\"");
    if (paint != "  ") {
        // Looks exactly two levels below the car and paints every object named "body" it finds
        // there, skipping children that are no longer alive.
        std::vector<eng::GameObject*> bodies;
        for (const auto& child : self.children())
            if (child->alive())
                for (const auto& grandchild : child->children())
                    if (grandchild->alive() && grandchild->name() == "body") bodies.push_back(grandchild.get());
        for (eng::GameObject* b : bodies) paintBody(*b, carName);
    }

    // 6. On the start line.
    eng::Rigidbody* rb = body();
    if (rb) rb->movePosition(eng::Vec3(xStart, yStart, rb->position().z));

    // 7.
    hideNitrousParticle();
    overtakesCounter = 0;
    overtakesScoreBonus = 100;
    distanceToZeroOnZ = self.transform().position().z;
    thisPosition = self.transform().position();
    // The first driving step runs its gearbox on this value before it computes a speed of its own.
    actualSpeed = 2;

    // 8. Skid marks start hidden.
    leftSkidMarkTrail = leftSkidMark ? leftSkidMark->getComponent<eng::TrailRenderer>() : nullptr;
    rightSkidMarkTrail = rightSkidMark ? rightSkidMark->getComponent<eng::TrailRenderer>() : nullptr;
    if (leftSkidMark2 && rightSkidMark2) {
        leftSkidMarkTrail2 = leftSkidMark2->getComponent<eng::TrailRenderer>();
        rightSkidMarkTrail2 = rightSkidMark2->getComponent<eng::TrailRenderer>();
    }
    setSkidPair(leftSkidMark, rightSkidMark, false);
    setSkidPair(leftSkidMark2, rightSkidMark2, false);

    // 9. Pitch and lean defaults, only when the template left both of a pair at 0.
    if (maxBrakesRotation == 0 && maxAccelerationRotation == 0) {
        // A template that sets just one of the two keeps both as they are, so a deliberate 0
        // beside a non-zero value is respected. The lean factors below follow the same rule.
        maxBrakesRotation = 2.6f;
        maxAccelerationRotation = 2.0f;
    }
    if (rotationFactorZ == 0 && rotationFactorY == 0) {
        rotationFactorZ = 0.65f;
        rotationFactorY = 0.8f;
    }

    // 10. Upgrade levels and the gearbox they give.
    if (SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance()) {
        // With an id outside the catalogue the three factors keep their earlier values.
        const int id = catalogue->CurVehicleId;
        if (id >= 0 && id < static_cast<int>(catalogue->ClsCars.size())) {
            const auto& record = catalogue->ClsCars[static_cast<std::size_t>(id)];
            accelerationFactor = static_cast<float>(record.CurSpeed);
            handlingFactor = static_cast<float>(record.CurHandling);
            brakesFactor = static_cast<float>(record.CurBraking);
        }
    }
    wheelSpeed = 650;
    // Level 50 gives 70 + 70 = 140 and thus 4 gears. In whole levels, up to 45 means 3 gears, 46
    // to 80 means 4 and 81 or more means 5. The gear windows are fractions of maxSpeed, so this
    // has to be set before the first driving step.
    maxSpeed = 70.0f + 1.4f * accelerationFactor;
    if (maxSpeed < 134)
        maxGear = 3;
    else if (maxSpeed > 134 && maxSpeed < 183)
        maxGear = 4;
    else if (maxSpeed > 183)
        maxGear = 5;
    // The starting revs equal the first-gear floor of each gearbox when accelerating, so the first
    // update does not make them jump.
    if (maxGear == 3)
        RPM = 1800;
    else if (maxGear == 4)
        RPM = 2000;
    else if (maxGear == 5)
        RPM = 2100;
    // Fixes the ratio of actualSpeed to throttle at 4. crash sets it to 0, and this is where a new
    // run gets it back.
    carSpeed = 2;

    // 11.
    setEngineSoundEnabled(true);
    hasCrashed = false;
}

// ---------------------------------------------------------------- contacts

void CarController::onContact(const eng::Contact& contact) {
    // Applies to any contact, traffic or not, so that a hit cannot spin the car; its angles are
    // set by the driving step. The tag is checked only after this.
    if (eng::Rigidbody* rb = body()) rb->freeze(eng::Rigidbody::FreezeRotation);
    if (!isIn(contact.otherTag, "trafficCar")) return;
    // 5 is a displayed 50. Exactly 5 still counts as a bump.
    if (actualSpeed > 5)
        crash(contact.other.get());
    else
        bump(contact.other.get());
}

// The end of the run: the car stops dead and the run controller and the
// interface take over.
void CarController::crash(eng::GameObject* traffic) {
    setEngineSoundEnabled(false);
    // Zeroing the speed here would not be enough, because the driving step computes it anew. With
    // these three factors at 0 the later steps produce no speed, no velocity and no wheel spin.
    wheelSpeed = 0;
    carSpeed = 0;
    turnSpeed = 0;
    eng::Rigidbody* rb = body();
    if (rb) rb->velocity = eng::Vec3(0, 0, 0);
    isDoubleSpeed = 1;
    // Stays 0 in later steps as carSpeed is 0, so another contact takes the bump path and the run
    // is not ended twice.
    actualSpeed = 0;
    RPM = 0;
    currentGear = 1;
    GamePlayController::isGameEnded = true;
    // Raised after the motion state is cleared and isGameEnded is set, so handlers see a stopped
    // car. hasCrashed is still false at this point, and also during FncLevelComplete; it turns
    // true further down.
    if (gameEnded.hasSubscribers()) gameEnded.raise(nullptr, EventArgs{});
    if (UiGamePlay* ui = uiGamePlayScript()) ui->FncLevelComplete();
    shakeMainCamera();
    if (traffic) {
        engine().sendMessage(*traffic, "StopCar");
        // The sign of k chooses the side the traffic car is turned to: -1 gives -25 degrees and 0
        // no turn.
        const int k = engine().random().range(-1, 2);
        engine().tweens().rotateWorld(*traffic, eng::Vec3(0, 25.0f * static_cast<float>(k), 0), 1.0f);
    }
    if (rb) rb->freeze(eng::Rigidbody::FreezeAll);
    hasCrashed = true;
    HelperScript::deathCount += 1;
    hideNitrousParticle();
}

// A glancing bump at low speed: a quarter of the throttle is lost and the
// traffic car swerves away from the player.
void CarController::bump(eng::GameObject* traffic) {
    // A throttle of 1.2, speed 4.8, becomes 0.9, and the next driving step turns that into speed
    // 3.6.
    isDoubleSpeed = isDoubleSpeed * 0.75f;
    char text[32];
    // Seven significant digits with sign, point and exponent fit well within the 32 characters.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(isDoubleSpeed));
    engine().log().info(std::string(text) + "SPEEED");
    if (!traffic) return;
    engine().sendMessage(*traffic, "StopCar");
    shakeMainCamera();
    // Traffic at a larger x than the player gets +8 degrees, otherwise -8, turned over two
    // seconds.
    const float yaw = transform().position().x < traffic->transform().position().x ? 8.0f : -8.0f;
    engine().tweens().rotateWorld(*traffic, eng::Vec3(0, yaw, 0), 2.0f);
}

void CarController::shakeMainCamera() {
    // Searched again when the stored camera is gone or there was none when the car was enabled.
    // Without a camera there is no shake.
    if (!mainCamera)
        if (eng::Camera* camera = engine().render().mainCamera()) mainCamera = &camera->gameObject();
    if (mainCamera) engine().tweens().shakePosition(*mainCamera, eng::Vec3(1, 1, 1), 0.6f);
}

// ---------------------------------------------------------------- sound

void CarController::playShiftGearSound() {
    // Sound is optional: without a current SoundController this and the following sound methods do
    // nothing, so the driving code calls them without a test.
    if (SoundController* sound = SoundController::Static.get()) sound->PlayShiftGearSound();
}

void CarController::playSkidMarkSound(float volume) {
    if (SoundController* sound = SoundController::Static.get()) sound->PlaySkidMarkSound(volume);
}

void CarController::stopSkidMarkSound() {
    if (SoundController* sound = SoundController::Static.get()) sound->StopSkidMarkSound();
}

void CarController::playRoadSideBump() {
    if (SoundController* sound = SoundController::Static.get()) sound->PlayRoadSideBump();
}

void CarController::setEngineSoundEnabled(bool on) {
    // The audio control is a separate optional reference and is tested on its own.
    if (SoundController* sound = SoundController::Static.get())
        if (sound->boostAudioControl) sound->boostAudioControl->setEnabled(on);
}

// ---------------------------------------------------------------- the in-run panel

UiGamePlay* CarController::uiGamePlayScript() {
    // Searches for the panel only while none is held, then reuses it. The result can be null,
    // which crash allows for.
    if (!_uiGamePlayScript) _uiGamePlayScript = engine().findObjectOfType<UiGamePlay>();
    return _uiGamePlayScript.get();
}

// The classic garage's car number that names the paint key; the garage does not
// publish its number to the run, so this is car 0.
int CarController::paintKeyCarIndex() { return carSelection::carIndex; }
