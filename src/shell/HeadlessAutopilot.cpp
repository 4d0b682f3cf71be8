#include "shell/HeadlessAutopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/ControlTypes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/trafficCar.h"

namespace {

constexpr float noCar = 1e9f;
// Seconds of warning kept for anything ahead.
constexpr float horizon = 30.0f;
// Lateral room kept to a car in the next lane while passing it.
constexpr float passClearance = 0.3f;
// Free road (seconds and metres) needed in every lane crossed on the way to another lane.
constexpr float crossingTime = 1.5f;
constexpr float crossingGap = 10.0f;
// A lane must give this many more seconds before the autopilot leaves its lane for it.
constexpr float switchMargin = 0.6f;
// Brake when the chosen lane closes within this many seconds; let go above the second figure.
constexpr float brakeBelow = 1.2f;
constexpr float brakeUntil = 2.0f;
// A car behind that would reach the car's tail within this many seconds blocks its lane.
constexpr float catchUpTime = 1.5f;
// Lateral gain of the steering: axis per metre off the target.
constexpr float steerGain = 1.5f;

// The lane a traffic car moves to if it changes lane, by its lane index and
// its preference R (right = higher index); -1 when it stands on no lane.
int laneChangeTarget(int lane, int r) {
    switch (lane) {
    case 0: return 1;
    case 1: return r == 1 ? 2 : 0;
    case 2: return r == 1 ? 3 : 1;
    case 3: return 2;
    default: return -1;
    }
}

}  // namespace

HeadlessAutopilot::Body HeadlessAutopilot::bodyOf(eng::GameObject& object, float defaultHalfWidth,
                                                  float defaultHalfLength) {
    const eng::Vec3 p = object.transform().position();
    Body b{p.x, p.z, defaultHalfWidth, defaultHalfLength, p.x, p.x, 0};
    if (auto* box = object.getComponentInChildren<eng::BoxCollider>()) {
        const eng::Vec3 s = box->gameObject().transform().lossyScale();
        b.halfWidth = std::fabs(box->size.x * s.x) * 0.5f;
        b.halfLength = std::fabs(box->size.z * s.z) * 0.5f;
        const eng::Vec3 c = box->gameObject().transform().position();
        b.x = c.x + box->center.x * s.x;
        b.z = c.z + box->center.z * s.z;
    }
    b.minX = b.maxX = b.x;
    return b;
}

int HeadlessAutopilot::nearestLane(float x) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(lanes_.size()); ++i)
        if (std::fabs(lanes_[i] - x) < std::fabs(lanes_[best] - x)) best = i;
    return best;
}

HeadlessAutopilot::LaneView HeadlessAutopilot::look(float laneX, const Body& player, const std::vector<Body>& traffic) {
    LaneView v{noCar, horizon, false};
    const float left = laneX - player.halfWidth - passClearance;
    const float right = laneX + player.halfWidth + passClearance;
    const float front = player.z + player.halfLength;
    const float rear = player.z - player.halfLength;
    for (const Body& b : traffic) {
        if (b.maxX + b.halfWidth < left || b.minX - b.halfWidth > right) continue;
        const float carRear = b.z - b.halfLength;
        const float carFront = b.z + b.halfLength;
        if (carFront < rear) {
            // Behind: in the way only if it is about to catch up (the car is braking).
            const float catching = b.speedZ - player.speedZ;
            if (catching > 0.01f && (rear - carFront) / catching < catchUpTime) v.alongside = true;
            continue;
        }
        if (carRear <= front + 0.5f) {
            v.alongside = true;
            v.gapAhead = 0;
            v.timeToReach = 0;
            continue;
        }
        const float gap = carRear - front;
        v.gapAhead = std::min(v.gapAhead, gap);
        const float closing = player.speedZ - b.speedZ;
        if (closing > 0.01f) v.timeToReach = std::min(v.timeToReach, gap / closing);
    }
    return v;
}

int HeadlessAutopilot::chooseLane(const std::vector<LaneView>& views, int lo, int hi) const {
    const int n = static_cast<int>(views.size());
    // From the lanes the car covers now (one, or two while it crosses), over
    // every lane in between, to `to`.
    auto reachable = [&](int to) {
        if (to >= lo && to <= hi) return true;
        const int from = to > hi ? hi : lo;
        const int step = to > hi ? 1 : -1;
        for (int i = from + step; i != to; i += step)
            if (views[i].alongside || views[i].timeToReach < crossingTime || views[i].gapAhead < crossingGap)
                return false;
        return !views[to].alongside;
    };
    // Most seconds of free road; on a tie the most metres.
    auto better = [&](int a, int b) {
        if (views[a].timeToReach != views[b].timeToReach) return views[a].timeToReach > views[b].timeToReach;
        return views[a].gapAhead > views[b].gapAhead;
    };
    int best = -1;
    for (int i = 0; i < n; ++i)
        if (reachable(i) && (best < 0 || better(i, best))) best = i;
    if (target_ >= 0 && target_ < n && target_ != best && reachable(target_) &&
        views[target_].timeToReach + switchMargin >= views[best].timeToReach)
        return target_;
    return best;
}

void HeadlessAutopilot::beforeFrame(eng::Engine& engine, double secondsSinceStart) {
    // Found once per scene (a lookup walks every component).
    if (!controller_) controller_ = engine.findObjectOfType<GamePlayController>();
    if (!car_) car_ = engine.findObjectOfType<CarController>();
    GamePlayController* controller = controller_.get();
    CarController* car = car_.get();
    if (!controller || !car || controller->Lanes.empty()) return;
    if (CarController::hasCrashed || GamePlayController::isGameEnded) {
        engine.input().setVirtualAxis("Horizontal", 0);
        brake_ = false;
        return;
    }

    // The on-screen buttons feed the "Horizontal" axis; the autopilot uses them
    // whatever scheme the settings hold (the choice is not saved).
    if (car->ControlType != ControlTypes::Buttons) car->FncChangeControls(static_cast<int>(ControlTypes::Buttons));

    const std::vector<float>& gameLanes = controller->Lanes;
    lanes_ = gameLanes;
    std::sort(lanes_.begin(), lanes_.end());

    Body player = bodyOf(car->gameObject(), 0.55f, 1.3f);
    player.speedZ = CarController::playerVelocity.z;
    const float px = CarController::thisPosition.x;

    // Kept between frames so that a frame allocates nothing.
    std::vector<Body>& traffic = traffic_;
    traffic.clear();
    static const std::string trafficTag = "trafficCar";
    engine.findGameObjectsWithTag(trafficTag, tagged_);
    for (eng::GameObject* o : tagged_) {
        Body b = bodyOf(*o, 0.55f, 1.3f);
        if (auto* t = o->getComponent<trafficCar>()) {
            // Moves speed / 40 metres per fixed step along its own forward axis.
            b.speedZ = t->speed / 40.0f / engine.time().fixedDeltaTime() * o->transform().forward().z;
            // Where it may be heading: its picked lane, or the lane it would pick.
            float to = b.x;
            if (!t->crashed && !t->changedLanes && t->RandomizerForLaneChange % 4 == 0) {
                int lane = -1;
                for (int i = 0; i < static_cast<int>(gameLanes.size()); ++i)
                    if (gameLanes[i] == o->transform().position().x) lane = i;
                const int target = laneChangeTarget(lane, t->R);
                if (target >= 0 && target < static_cast<int>(gameLanes.size())) to = gameLanes[target];
                else if (lane < 0) to = t->PickedLaneX;
            }
            b.minX = std::min(b.x, to);
            b.maxX = std::max(b.x, to);
        }
        traffic.push_back(b);
    }

    const int n = static_cast<int>(lanes_.size());
    std::vector<LaneView>& views = views_;
    views.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) views[static_cast<std::size_t>(i)] = look(lanes_[static_cast<std::size_t>(i)], player, traffic);
    const int current = nearestLane(px);
    // The lanes the car covers now: one, or two while it is between them.
    const float spacing = n > 1 ? (lanes_[n - 1] - lanes_[0]) / static_cast<float>(n - 1) : 1.0f;
    int lo = current, hi = current;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(lanes_[i] - px) >= spacing * 0.5f + 0.15f) continue;
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }

    const bool dodging = secondsSinceStart < dodgeSeconds_;
    if (!dodging) {
        // Done dodging: head for the nearest car ahead, at full throttle.
        int best = -1;
        for (int i = 0; i < n; ++i)
            if (views[i].gapAhead < noCar && (best < 0 || views[i].gapAhead < views[best].gapAhead)) best = i;
        if (best >= 0) target_ = best;
        if (target_ < 0) target_ = current;
        brake_ = false;
    } else {
        target_ = chooseLane(views, lo, hi);
        float warning = views[target_].timeToReach;
        for (int i = lo; i <= hi; ++i) warning = std::min(warning, views[i].timeToReach);
        if (warning < brakeBelow) brake_ = true;
        else if (warning > brakeUntil) brake_ = false;
    }

    float goal = lanes_[target_];
    if (dodging) {
        // Pass close to a steady car in the next lane, near enough for the overtake to count.
        const float window = CarController::carName.find("Truck") != std::string::npos ? 2.0f : 1.55f;
        const Body* closest = nullptr;
        for (const Body& b : traffic) {
            if (b.minX != b.maxX) continue;
            const int lane = nearestLane(b.x);
            if (std::abs(lane - target_) != 1 || std::fabs(lanes_[lane] - b.x) > 0.01f) continue;
            const float dz = b.z - player.z;
            if (dz < -(player.halfLength + b.halfLength) || dz > 25.0f) continue;
            if (!closest || std::fabs(dz) < std::fabs(closest->z - player.z)) closest = &b;
        }
        if (closest) {
            const float side = closest->x > goal ? 1.0f : -1.0f;
            const float keepOff = player.halfWidth + closest->halfWidth + passClearance;
            const float spacing = std::fabs(closest->x - goal);
            if (keepOff < window - 0.05f && spacing > keepOff) goal = closest->x - side * keepOff;
        }
    }
    if (CarController::xLimitLeft < CarController::xLimitRight)
        goal = std::clamp(goal, CarController::xLimitLeft, CarController::xLimitRight);
    engine.input().setVirtualAxis("Horizontal", std::clamp(steerGain * (goal - px), -1.0f, 1.0f));
}
