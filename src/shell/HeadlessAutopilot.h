#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

class CarController;
class GamePlayController;

// The built-in driver of a headless run. Once per frame it steers with the
// virtual "Horizontal" axis toward the centre of the lane where the nearest
// traffic ahead would be reached last, passing close to cars in the next lane
// so that overtakes count, and asks for the brake when every reachable lane
// closes in. After `dodgeSeconds` of game time it steers into the lane of the
// nearest car ahead so the run ends in a crash. Everything it reads is game
// state, so it is as deterministic as the run.
class HeadlessAutopilot {
public:
    explicit HeadlessAutopilot(double dodgeSeconds) : dodgeSeconds_(dodgeSeconds) {}

    // Before each frame: sets the car's steering scheme to buttons, the axis
    // and the wanted pedals.
    void beforeFrame(eng::Engine& engine, double secondsSinceStart);

    // The pedals it wants held now (the caller presses and releases them).
    bool accelerator() const { return !brake_; }
    bool brake() const { return brake_; }
    // Lane the autopilot is heading for (index in ascending x), -1 before the first decision.
    int targetLane() const { return target_; }

private:
    struct Body {
        float x, z;              // centre
        float halfWidth, halfLength;
        float minX, maxX;        // lateral span it may occupy soon (lane change included)
        float speedZ;            // metres per second along z
    };
    struct LaneView {
        float gapAhead;          // metres of free road ahead of the car's nose
        float timeToReach;       // seconds until that gap closes at the current speeds
        bool alongside;          // something overlaps the car's length in this lane now
    };

    static Body bodyOf(eng::GameObject& object, float defaultHalfWidth, float defaultHalfLength);
    static LaneView look(float laneX, const Body& player, const std::vector<Body>& traffic);
    int nearestLane(float x) const;
    // Lane to head for, from the lanes lo..hi the car covers now.
    int chooseLane(const std::vector<LaneView>& views, int lo, int hi) const;

    double dodgeSeconds_;
    eng::Ref<GamePlayController> controller_;
    eng::Ref<CarController> car_;
    std::vector<float> lanes_;
    std::vector<eng::GameObject*> tagged_;
    std::vector<Body> traffic_;
    std::vector<LaneView> views_;
    int target_ = -1;
    bool brake_ = false;
};
