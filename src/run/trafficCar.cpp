/*
 * Drives one traffic car relative to the player, whose position and speed it reads from
 * CarController's statics. The fixed step eases the speed, moves the car, may run a lane change
 * and removes the car once it is behind the player. The frame update detects the overtake, scores
 * it and animates the pop-ups. Contacts switch the fixed step from driving to sliding off the
 * road. The lane is not stored but found by comparing x exactly with Lanes, so a finished lane
 * change has to land on the exact value.
 */
#include "run/trafficCar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/IfPresent.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/LightChange.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The bonus as the pop-ups show it: whole numbers without decimals, others
// with the shortest digits that read back the same.
std::string numberText(float v) {
    char buf[32];
    if (std::nearbyint(v) == v && std::fabs(v) < 1e9f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    // Nine significant digits are enough to bring back any finite float, so the loop ends with a
    // faithful text at the latest there; 0.1f already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// Pop-up velocity: rises toward 1 m/s while keeping pace with the player.
void floatUp(eng::GameObject* popUp, float dt) {
    if (!popUp) return;
    // At 60 frames a second dt * 14 is about 0.23, so each frame closes roughly a quarter of the
    // gap to 1 m/s.
    if (auto* body = popUp->getComponentInChildren<eng::Rigidbody>(true))
        body->velocity = eng::Vec3(0, eng::lerp(body->velocity.y, 1.0f, dt * 14), CarController::playerVelocity.z);
}

// Eases rather than counts down: after the 0.8 s a pop-up lives, about 45% of its starting alpha
// is left.
void fade(eng::TextMesh& text, float dt) { text.color.a = eng::lerp(text.color.a, 0.0f, dt); }

}  // namespace

trafficCar::trafficCar() {
    // Timers find methods by these names, so the second must match the string overtake() passes to
    // invoke.
    expose("StopCar", [this] { StopCar(); });
    expose("PlayOvertakeSound", [this] { PlayOvertakeSound(); });
}

// ------------------------------------------------------------ set-up

void trafficCar::onStart() {
    afterCrashForwardPosition = 30;
    // Must be filled before the laneIndex() call below, which would otherwise find no lane.
    Lanes = GamePlayController::LanesForLaneChange;
    crashed = false;
    speed = 10;
    actualTrafficCarSpeed = clampf(CarController::actualSpeed * 0.6f, 12, 22);
    // With speed at 10 the four lanes start at 1.5, 7, 12 and 3. A car that stands on no lane
    // keeps 10.
    lane0Speed = speed * 0.15f;
    lane1Speed = speed * 0.7f;
    lane2Speed = speed * 1.2f;
    lane3Speed = speed * 0.3f;
    trafficCarOvertakeOffset = 1.55f;
    incrementedOvertakesCounter = false;
    // Decides the direction from the two middle lanes: 1 means the next higher lane index,
    // anything else the next lower.
    R = engine().random().range(0, 2);
    // The fixed step lets only multiples of 4 change lane, which is about one car in four.
    RandomizerForLaneChange = engine().random().range(1, 100);
    CarLaneLights = gameObject().getComponent<LightChange>();
    OriginalSpeed = 10;
    switch (laneIndex()) {
        case 0: speed = lane0Speed; break;
        case 1: speed = lane1Speed; break;
        case 2: speed = lane2Speed; break;
        case 3: speed = lane3Speed; break;
        default: break;
    }
    // Moved by this code only; the body just reports contacts.
    auto* body = gameObject().getComponent<eng::Rigidbody>();
    if (!body) body = &gameObject().addComponent<eng::Rigidbody>();
    body->constraints = eng::Rigidbody::FreezeAll;
    CheckCarType();
}

// Sets the gap, ahead and behind, that a lane change needs to other cars on the target lane. A
// name that matches no fragment leaves the interval as it was.
void trafficCar::CheckCarType() {
    struct Kind {
        const char* part;
        float interval;
    };
    // Every match overwrites: a later fragment wins ("SchoolBus" ends as "Bus").
    static const Kind kinds[] = {
        {"TrailerAttach", 15}, {"SmallCar", 12},    {"SchoolBus", 13},     {"Police", 11},
        {"Pickup", 11.5f},     {"IceCream", 12},    {"DeliveryVan", 12},   {"DeliverySemi", 12.5f},
        {"Bus", 15},           {"Armored", 11},     {"Ambulance", 12},
    };
    const std::string& name = gameObject().name();
    for (const Kind& k : kinds)
        if (contains(name, k.part)) CustomDelimiterInterval = k.interval;
}

bool trafficCar::playerIsTruck() {
    // The name is searched again only when the player's car changes, because the fixed step asks
    // every time.
    if (!truckChecked_ || CarController::carName != truckCheckedFor_) {
        truckCheckedFor_ = CarController::carName;
        playerIsTruck_ = contains(truckCheckedFor_, "Truck");
        truckChecked_ = true;
    }
    return playerIsTruck_;
}

// Returns the index of the lane the car stands on exactly, or -1 while it is between lanes. Only
// the first four entries count, as there are speeds for four lanes.
int trafficCar::laneIndex() const {
    const float x = transform().position().x;
    const std::size_t n = Lanes.size() < 4 ? Lanes.size() : 4;
    for (std::size_t k = 0; k < n; ++k)
        if (x == Lanes[k]) return static_cast<int>(k);
    return -1;
}

// ------------------------------------------------------------ driving

void trafficCar::StopCar() { slowDown(engine().time().deltaTime()); }

void trafficCar::slowDown(float dt) {
    // Loses about 9% of the speed per second: from 10 with a step of 0.02 the target is 1 and the
    // factor 0.002, giving 9.982.
    speed = eng::lerp(speed, speed / 10, dt / 10);
    wheelTurnSpeed = 0;
}

void trafficCar::onFixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();
    const eng::Vec3 player = CarController::thisPosition;

    // Happens once: 1.55 becomes 2.0, which no longer passes the test. A truck thus counts
    // overtakes at a wider sideways distance.
    if (playerIsTruck() && trafficCarOvertakeOffset < 1.7f) trafficCarOvertakeOffset += 0.45f;

    if (crashed) {
        // Slide off the road on the side of the player it was on, a little forward.
        afterCrashForwardPosition = eng::lerp(afterCrashForwardPosition, 0.0f, dt * 0.5f);
        const eng::Vec3 p = transform().position();
        // The target lies 2 beyond the road limit; a car at exactly the player's x goes left.
        const float sideX = p.x > player.x ? CarController::xLimitRight + 2 : CarController::xLimitLeft - 2;
        const eng::Vec3 target(sideX, p.y, p.z + afterCrashForwardPosition);
        // The target is set anew from the current position each step, so the forward push fades
        // with afterCrashForwardPosition. With a step of 0.02 the first push is about 0.2.
        transform().setPosition(eng::lerp(p, target, dt / 3));
        slowDown(dt);
    } else {
        const float ps = CarController::actualSpeed;
        actualTrafficCarSpeed = clampf(ps * 0.7f, 8, 15);
        // During the first ten seconds only the lane factor below acts on the speed. After that
        // the car also follows 80% of the player's speed, kept within 10 to 16, so a player at 15
        // gives 12.
        if (engine().time().timeSinceLevelLoad() > 10) {
            actualTrafficCarSpeed = clampf(ps * 0.8f, 10, 16);
            float t = dt;
            // While the player brakes, this easing runs twenty times slower, so traffic does not
            // slow down along with the player.
            if (!AccelerationIndicator::isAccelerating && UiGamePlay::IsBrakesOn) t = dt / 20;
            speed = eng::lerp(speed, actualTrafficCarSpeed, t);
        }
        lane0Speed = speed * 0.15f;
        lane1Speed = speed * 0.6f;
        lane2Speed = speed;
        lane3Speed = speed * 0.4f;
        static const float laneFactor[4] = {0.3f, 0.9f, 1.5f, 0.5f};
        const int lane = laneIndex();
        // Pulls against the easing above. With a target of 12, lane 2 pulls towards 18, and at
        // equal rates the speed settles near 15.
        if (lane >= 0) speed = eng::lerp(speed, actualTrafficCarSpeed * laneFactor[lane], dt);
        // A distance per fixed step, not per second: speed 10 moves the car 0.25 each step, so
        // changing the step length changes the pace of traffic.
        transform().translate(eng::Vec3(0, 0, speed / 40), eng::Space::Self);
        // Called again every step until the car has arrived and changedLanes is set, since one
        // call moves it only a little.
        if (transform().position().z < player.z + 80 && RandomizerForLaneChange % 4 == 0 && !changedLanes)
            ChangeLanes();
    }
    DestroyCar();
}

void trafficCar::DestroyCar() {
    // The 7 lies beyond the 4 within which onUpdate counts an overtake, so a passed car gets its
    // chance to be counted before it goes.
    if (transform().position().z < CarController::thisPosition.z - 7) engine().destroy(gameObject());
}

// ------------------------------------------------------------ lane change

void trafficCar::ChangeLanes() {
    // Run from the fixed step only.
    const float dt = engine().time().fixedDeltaTime();
    const float playerZ = CarController::thisPosition.z;
    static const std::string trafficTag = "trafficCar";
    engine().findGameObjectsWithTag(trafficTag, TrafficSpawns);
    // VerifyExecuteLaneChange only ever raises this flag, so each step has to start with it
    // cleared.
    CloseCars = false;

    // The target lane by the lane the car stands on; none while between lanes.
    int target = -1;
    bool left = false, right = false;
    switch (laneIndex()) {
        case 0: target = 1; right = true; break;
        case 1: target = R == 1 ? 2 : 0; right = R == 1; left = !right; break;
        case 2: target = R == 1 ? 3 : 1; right = R == 1; left = !right; break;
        case 3: target = 2; left = true; break;
        default: break;
    }
    // Once the car has left its lane, target stays -1 and the scan is skipped. PickedLaneX then
    // keeps its value and CloseCars stays false, so a change that has begun is carried through.
    if (target >= 0 && static_cast<std::size_t>(target) < Lanes.size()) {
        const float targetX = Lanes[static_cast<std::size_t>(target)];
        bool anyOther = false;
        for (std::size_t i = 0; i < TrafficSpawns.size(); ++i) {
            if (TrafficSpawns[i] == &gameObject()) continue;
            anyOther = true;
            VerifyExecuteLaneChange(targetX, false, false, TrafficSpawns, CustomDelimiterInterval, static_cast<int>(i),
                                    left, right);
        }
        // With no other traffic the target lane is clear.
        if (!anyOther) {
            PickedLaneX = targetX;
            if (auto* lights = CarLaneLights.get()) {
                lights->LightActivator = true;
                lights->LeftLane = left;
                lights->RightLane = right;
            }
        }
    }

    const float z = transform().position().z;
    // The wait starts counting within 75 of the player, although the scan for a gap already runs
    // from 80.
    if (z < playerZ + 75) LCDTimer += dt;
    if (z < playerZ + 28) LCDTimer = LaneChangeDelay + 1;  // close: change now

    // A car in the way holds back the move but not the timer, so the change starts in the first
    // step that finds the gap clear.
    if (LCDTimer > LaneChangeDelay && !CloseCars) {
        for (std::size_t k = 0; k < Lanes.size() && k < 4; ++k) {
            // An exact comparison works because PickedLaneX is copied from Lanes when a target is
            // chosen.
            if (Lanes[k] != PickedLaneX) continue;
            const float laneSpeed[4] = {lane0Speed, lane1Speed, lane2Speed, lane3Speed};
            speed = eng::lerp(speed, laneSpeed[k], dt * 0.5f);
            break;
        }
        const eng::Vec3 p = transform().position();
        eng::Vec3 moved = eng::lerp(p, eng::Vec3(PickedLaneX, p.y, p.z), dt * 0.5f);
        // The easing alone never arrives: with a step of 0.02 it closes 1% of the remaining gap.
        // Snapping to the lane's exact x lets laneIndex() recognise the car again.
        if (std::fabs(moved.x - PickedLaneX) < 0.01f) {
            moved.x = PickedLaneX;
            changedLanes = true;
        }
        transform().setPosition(moved);
    }
    if (LCDTimer > LaneChangeDelay + 3 && CarLaneLights && Moving) {
        CarLaneLights->LightActivator = false;
        Moving = false;
    }
}

// Judges one other car against the wanted lane. The caller runs it over the whole list, so
// PickedLaneX holds the verdict of the last call, while CloseCars remembers a blocking car from
// any of them.
void trafficCar::VerifyExecuteLaneChange(float LaneValue, bool /*front*/, bool /*behind*/,
                                         const std::vector<eng::GameObject*>& spawns, float interval, int i,
                                         bool LeftL, bool RightL) {
    eng::GameObject* other = i >= 0 && static_cast<std::size_t>(i) < spawns.size() ? spawns[static_cast<std::size_t>(i)]
                                                                                  : nullptr;
    if (!other) return;
    const eng::Vec3 own = transform().position();
    const eng::Vec3 o = other->transform().position();
    const bool onTarget = o.x == LaneValue;
    // With interval 12 and this car at z 100, a car on the target lane between 88 and 112 blocks
    // the change; one at exactly 88 or 112 does not.
    if (onTarget && o.z < own.z + interval && o.z > own.z - interval) {
        CloseCars = true;
        PickedLaneX = own.x;
        return;
    }
    // A car on another lane must not undo a block found earlier in the same scan.
    if (!onTarget && CloseCars) {
        PickedLaneX = own.x;
        if (CarLaneLights) CarLaneLights->LightActivator = false;
        changedLanes = false;
        return;
    }
    // A distant car on the target lane gets here even after a blocking one, but CloseCars is still
    // set and prevents the move in this step.
    PickedLaneX = LaneValue;
    if (auto* lights = CarLaneLights.get()) {
        lights->LightActivator = true;
        lights->LeftLane = LeftL;
        lights->RightLane = RightL;
    }
}

// ------------------------------------------------------------ overtakes

void trafficCar::onUpdate() {
    const float dt = engine().time().deltaTime();
    if (CarController::actualSpeed > 10 && !incrementedOvertakesCounter) {
        const eng::Vec3 P = CarController::thisPosition;
        const eng::Vec3 C = transform().position();
        // The z terms reduce to the player being more than 2.6 and less than 4 ahead: with the
        // player at 100, a car at 97 counts and one at 98 does not yet.
        if (P.z - 1.3f > C.z + 1.3f && std::fabs(P.x - C.x) < trafficCarOvertakeOffset &&
            std::fabs((P.z - 2 - C.z) + 2) < 4)
            overtake();
    }
    animatePopUps(dt);
}

void trafficCar::overtake() {
    // Makes the overtake count once per car, though the distance test can hold for several frames.
    incrementedOvertakesCounter = true;
    // Saturating, so a very long combo stays at the largest int instead of overflowing.
    CarController::overtakesCounter = eng::saturatingAdd(CarController::overtakesCounter, 1);
    GamePlayController::totalOvertakes += 1;
    CarController::resetOvertakesCounter = 3.5f;

    SoundController* sound = SoundController::Static.get();
    if (!playedSpecialSound) {
        const std::string& name = gameObject().name();
        if (name == "IceCreamtruck(Clone)") {
            // The sound needs a roll of 1, but the flag is set whatever the roll.
            if (engine().random().range(0, 3) == 1 && sound) sound->playIceCreamTruckSound();
            playedSpecialSound = true;
        } else if (name == "Police-Car(Clone)") {
            if (engine().random().range(0, 3) == 1 && sound) sound->playPoliceSound();
            playedSpecialSound = true;
        }
    }

    const int counter = CarController::overtakesCounter;
    // Widened before multiplying, because a counter near the int limit times 100 would overflow.
    const float byCombo = static_cast<float>(static_cast<long long>(counter) * 100);
    const float bySpeed =
        (100 - CarController::accelerationFactor) * -12 + std::nearbyint(CarController::actualSpeed) * 130;
    // The smaller value is shown. With counter 3, accelerationFactor 100 and speed 20, the combo
    // gives 300 and the speed 2600, so the bonus is 300.
    CarController::overtakesScoreBonus = byCombo < bySpeed ? byCombo : bySpeed;
    GamePlayController::finalScore += static_cast<float>(static_cast<long long>(counter) * 100);

    const int mode = carCamera::cameraMode;
    // Other modes still score, as the counters and the total are already updated, but get no
    // pop-up and no overtake sound.
    if (mode < 1 || mode > 3) return;
    eng::PrefabRef popUp = sound ? sound->overtakePopUpPrefab : nullptr;
    const std::string text = "+" + numberText(CarController::overtakesScoreBonus);
    const eng::Vec3 P = CarController::thisPosition;
    const float x = transform().position().x;
    // Returns null when there is no sound controller or prefab, so callers test the result before
    // using it.
    auto place = [&](const eng::Vec3& at) -> eng::GameObject* {
        eng::GameObject* o = popUp ? engine().instantiate(popUp) : nullptr;
        if (o) o->transform().setPosition(at);
        return o;
    };

    // This view uses a single pop-up, kept in the outline fields because animatePopUps reads those
    // in mode 3.
    if (mode == 3) {
        eng::GameObject* o = place(eng::Vec3(x, P.y, P.z + 4));
        overtakeParticles2 = o;
        outlineCurrentText = o ? o->getComponentInChildren<eng::TextMesh>(true) : nullptr;
        if (outlineCurrentText) {
            outlineCurrentText->fontSize = 15;
            outlineCurrentText->text = text;
        }
        invoke("PlayOvertakeSound", 0);
    } else {
        // Modes 1 and 2 stack two copies of the text. The black one stands slightly further along
        // z and the other is raised by lift, so they do not coincide.
        const float lift = mode == 1 ? 0.06f : 0.07f;
        const float depth = mode == 1 ? 2.002f : 2.2f;
        eng::GameObject* front = place(eng::Vec3(x, P.y + 0.5f, P.z + depth));
        overtakeParticles = front;
        currentText = front ? front->getComponentInChildren<eng::TextMesh>(true) : nullptr;
        if (currentText) currentText->color = eng::Color::black();
        eng::GameObject* outline = place(eng::Vec3(x, P.y + 0.5f, P.z + 2));
        overtakeParticles2 = outline;
        outlineCurrentText = outline ? outline->getComponentInChildren<eng::TextMesh>(true) : nullptr;
        if (outlineCurrentText) {
            eng::Transform& t = outlineCurrentText->transform();
            // Lifts the text's own node and leaves the pop-up's root where place() put it.
            t.setPosition(t.position() + eng::Vec3(0, lift, 0));
        }
        setText(currentText, text);
        setText(outlineCurrentText, text);
        invoke("PlayOvertakeSound", 0);
        if (front) engine().destroy(*front, 0.8f);
    }
    // Shared by both branches, since each stores a pop-up in overtakeParticles2.
    if (overtakeParticles2) engine().destroy(*overtakeParticles2, 0.8f);
}

void trafficCar::animatePopUps(float dt) {
    const int mode = carCamera::cameraMode;
    if (mode == 3) {
        if (outlineCurrentText) {
            fade(*outlineCurrentText, dt);
            floatUp(overtakeParticles2.get(), dt);
        }
    } else if (mode == 1 || mode == 2) {
        if (currentText && outlineCurrentText) {
            fade(*currentText, dt);
            fade(*outlineCurrentText, dt);
            eng::GameObject* front = overtakeParticles.get();
            floatUp(front, dt);
            auto* frontBody = front ? front->getComponentInChildren<eng::Rigidbody>(true) : nullptr;
            auto* backBody =
                overtakeParticles2 ? overtakeParticles2->getComponentInChildren<eng::Rigidbody>(true) : nullptr;
            // Copying the velocity, rather than easing each body separately, makes both texts move
            // at the same rate.
            if (frontBody && backBody) backBody->velocity = frontBody->velocity;
        }
    }
}

void trafficCar::PlayOvertakeSound() {
    if (auto* sound = SoundController::Static.get()) sound->PlayOvertakeWooshSound(4);
}

// ------------------------------------------------------------ contacts

void trafficCar::hazardLights() {
    if (auto* lights = CarLaneLights.get()) {
        lights->LightActivator = true;
        lights->LeftLane = true;
        lights->RightLane = true;
    }
}

void trafficCar::onContact(const eng::Contact& contact) {
    if (contains(contact.otherTag, "trafficCar")) {
        hazardLights();
        // A pile-up more than 49 ahead of the player is removed; a nearer car stays and stops.
        if (transform().position().z > CarController::thisPosition.z + 49) {
            engine().destroy(gameObject());
        } else {
            wheelTurnSpeed = 0;
            // Only a momentary stop: crashed stays false, so the next fixed step begins easing the
            // speed up again.
            speed = 0;
        }
    } else if (contains(contact.otherTag, "Player")) {
        // From the next fixed step on, the car slides aside instead of driving, and it no longer
        // changes lanes.
        crashed = true;
        hazardLights();
        wheelTurnSpeed = 0;
        speed = 0;
        // The horn and bump play only when the player is slower than 6, and once per car however
        // often contacts repeat.
        if (CarController::actualSpeed < 6 && !playedCrashSound) {
            if (auto* sound = SoundController::Static.get()) {
                sound->PlayAccidentCarHornSound();
                sound->PlayTrafficCarBump();
            }
            playedCrashSound = true;
        }
    }
}
