#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class TextMesh;
class Rigidbody;
}  // namespace eng

class LightChange;

// A traffic car. Drives itself along its lane at a speed derived from the
// player's, may change lane once when the player comes near, counts a close
// overtake into the combo and the score with a floating plus-points text,
// stops or slides off the road when hit, and destroys itself once the player
// has passed it.
class trafficCar : public eng::Component {
public:
    float speed = 0;                     // forward speed; speed / 40 metres per step
    float OriginalSpeed = 0;             // 10 after set-up
    float actualTrafficCarSpeed = 0;     // reference speed from the player's
    float lane0Speed = 0;                // lane speeds used while changing into that lane
    float lane1Speed = 0;
    float lane2Speed = 0;
    float lane3Speed = 0;
    std::vector<float> Lanes;            // the run's lanes
    int R = 0;                           // 0 or 1: middle-lane preference (1 = higher index)
    int RandomizerForLaneChange = 0;     // 1..99; changes lane only when a multiple of 4
    float PickedLaneX = 0;               // target lane x
    bool CloseCars = false;              // the target lane is blocked
    bool changedLanes = false;           // the change is done
    float LaneChangeDelay = 0;           // template: seconds of approach before the change
    float LCDTimer = 0;
    float CustomDelimiterInterval = 0;   // free length needed in the target lane; by car type
    bool Moving = true;                  // cleared once the indicator is off after the change
    eng::Ref<LightChange> CarLaneLights; // indicator lights, if any
    bool crashed = false;                // hit by the player
    float afterCrashForwardPosition = 30;
    bool playedCrashSound = false;
    bool playedSpecialSound = false;
    bool incrementedOvertakesCounter = false;
    float trafficCarOvertakeOffset = 1.55f;  // widest lateral gap of a close overtake
    eng::Ref<eng::TextMesh> currentText;     // texts of the overtake pop-ups
    eng::Ref<eng::TextMesh> outlineCurrentText;
    eng::Ref<eng::GameObject> overtakeParticles;   // the overtake pop-ups
    eng::Ref<eng::GameObject> overtakeParticles2;
    float wheelTurnSpeed = 0;            // 0 once the car stops
    // Live traffic during a lane check (filled and read inside ChangeLanes only).
    std::vector<eng::GameObject*> TrafficSpawns;

    trafficCar();

    // Slows the car (message "StopCar"; every step while crashed).
    void StopCar();
    void ChangeLanes();
    // One other car against the target lane. front and behind are unused.
    void VerifyExecuteLaneChange(float LaneValue, bool front, bool behind,
                                 const std::vector<eng::GameObject*>& TrafficSpawns,
                                 float CustomDelimiterInterval, int i, bool LeftL, bool RightL);
    // Destroys the car once it is more than 7 m behind the player.
    void DestroyCar();
    // The free length by car type, from the object's name.
    void CheckCarType();
    // The overtake whoosh (timer "PlayOvertakeSound").
    void PlayOvertakeSound();

    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    void onContact(const eng::Contact& contact) override;

private:
    // The lane index the car stands on exactly, or -1.
    int laneIndex() const;
    void slowDown(float dt);
    void overtake();
    void animatePopUps(float dt);
    void hazardLights();
    // Whether the player's car is a truck, worked out again only when its name changes.
    bool playerIsTruck();
    std::string truckCheckedFor_;
    bool playerIsTruck_ = false;
    bool truckChecked_ = false;
};
