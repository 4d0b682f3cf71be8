#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "data/ControlTypes.h"

namespace eng {
class Rigidbody;
class Material;
class TrailRenderer;
}  // namespace eng

class carCamera;
class UiGamePlay;

// The player car. Each fixed step it turns the pedal flags and the steering
// input into throttle, speed, gear, revs and lateral motion, keeps the car
// between the road edges, leans and pitches the visible body, shows skid marks
// and publishes its state in class-wide fields for the run controller, the
// traffic, the camera, the interface and the engine sound. It also sets itself
// up from the catalogue before its first frame and ends the run on a crash.
class CarController : public eng::Component {
public:
    // ------------------------------------------------------------ events

    // Arguments of the class-wide events: always empty.
    struct EventArgs {};

    // A class-wide event with sender and arguments. Subscribing returns a token
    // that unsubscribes; a handler removed while the event is being raised is
    // not called after its removal.
    class Event {
    public:
        using Handler = std::function<void(eng::Object* sender, const EventArgs& args)>;
        using Token = std::uint64_t;  // 0 is never a subscription

        Token subscribe(Handler handler);
        void unsubscribe(Token token);
        bool hasSubscribers() const { return !handlers_.empty(); }
        std::size_t subscriberCount() const { return handlers_.size(); }
        void raise(eng::Object* sender, const EventArgs& args);
        void clear() { handlers_.clear(); }

    private:
        std::vector<std::pair<Token, Handler>> handlers_;
        Token next_ = 1;
    };

    using DelLevelCompleted = std::function<void()>;

    // Raised by the crash, with no sender and no arguments.
    static Event gameEnded;
    // Raised by nothing in the program.
    static Event switchOnMagnetPower;
    // Raised by EndMagnetPower() and switchoffmagnet().
    static Event switchOFFMagnetPower;
    // Never invoked by the car.
    DelLevelCompleted LevelCompleted;

    // ------------------------------------------------------------ class-wide state
    // Start values are the program-start values; ResetStatics restores them
    // (the events keep their subscribers: each owner unsubscribes itself).

    static float isDoubleSpeed;          // throttle level; 1
    static float actualSpeed;            // speed figure; 2.5 (shown x10 as km/h)
    static float maxSpeed;               // 70 + 1.4 x accelerationFactor after set-up; 0
    static float accelerationFactor;     // Speed upgrade level; 0
    static float RPM;                    // engine revs; 0
    static float currentGear;            // 1 to maxGear; 1
    static std::string testDisplay;      // speed shown to the player; "0"
    static eng::Vec3 playerVelocity;     // body velocity at the start of the latest step
    static eng::Vec3 thisPosition;       // car position at the end of the latest step
    static float xLimitLeft;             // lateral road bounds of the level; 0
    static float xLimitRight;            // 0
    static float yStart;                 // height the car is held at; 0
    static float xStart;                 // lateral start position; 0
    static int overtakesCounter;         // overtake combo; 0
    static float resetOvertakesCounter;  // seconds before the combo lapses; 0
    static float overtakesScoreBonus;    // 0; 100 when the combo lapses
    static float myXaccel;               // 0, never changed
    static float acceleratia;            // copy of moveHorizontal; 0
    static std::string carName;          // template name of the car; ""
    static float distanceToZeroOnZ;      // z of the start line; 0
    static bool hasCrashed;              // false

    // ------------------------------------------------------------ instance fields
    // Declaration order of the driving step kept.

    bool reducedSpeed = false;           // touching a road edge
    float maxBrakesRotation = 0;         // pitch limits in degrees
    float maxAccelerationRotation = 0;
    float wheelRotation = 0;             // not read
    float rotationFactorZ = 0;           // roll and yaw scales
    float rotationFactorY = 0;
    float shiftSkidMarkCounter = 0;      // wheel-spin shift indicator
    float handlingFactor = 0;            // Handling and Braking upgrade levels
    float brakesFactor = 0;
    float smoothSpeed = 1;               // steering smoothing scale
    bool playedShiftGearSound2 = false;
    bool playedShiftGearSound3 = false;
    bool playedShiftGearSound4 = false;
    bool playedShiftGearSound5 = false;
    bool playedShiftGearSound6 = false;
    float maxGear = 0;                   // gear count: 3, 4 or 5
    float shiftGearPause2 = 0;           // seconds spent in the shift pause into that gear
    float shiftGearPause3 = 0;
    float shiftGearPause4 = 0;
    float shiftGearPause5 = 0;
    float shiftGearPause6 = 0;
    float turnSpeed = 0;                 // template: velocity scale for both axes
    float carSpeed = 0;                  // speed base; 2 after set-up, 0 after a crash
    eng::Ref<eng::GameObject> carBody;   // template: the visible body
    // Right front, left front, right rear, left rear.
    std::array<eng::Ref<eng::GameObject>, 4> wheelObjs;
    // Right and left front steering pivots.
    std::array<eng::Ref<eng::GameObject>, 2> frontWheels;
    float wheelSpeed = 0;                // degrees per second; 650 after set-up
    float brakeSpeed = 1;                // speed divisor, reset to 1 every step
    float moveHorizontal = 0;            // lateral velocity before scaling
    float brakeRotationCounter = 0;      // pitch from braking (positive)
    float accelerateRotationCounter = 0; // pitch from accelerating (negative)
    float moveHorizontalBoost = 0;       // steering gain by speed
    float zRotationBoost = 0;            // lean gain; 30 every step
    float xAccelerationInput = 0;        // latest steering target
    float rotationFromAcc = 0;           // lean input: yaw, roll, front wheels
    eng::Ref<eng::GameObject> leftSkidMark;   // template
    eng::Ref<eng::GameObject> rightSkidMark;
    eng::Ref<eng::GameObject> leftSkidMark2;  // optional pair
    eng::Ref<eng::GameObject> rightSkidMark2;
    ControlTypes ControlType = ControlTypes::Accelerometer;  // steering scheme

    // Carried by the class without behaviour.
    float tilt = 0;
    float x = 0;
    float timeCounter = 0;
    float timeCounterRight = 0;
    float velocityLeft = 0;
    float velocityRight = 0;
    float lastVelocityLeft = 0;
    float lastVelocityRight = 0;
    float resetedTimeCounter = 0;
    float resetedTimeCounterRight = 0;
    float yVelocity = 0;
    float nextFire = 0;
    eng::Ref<eng::GameObject> tailLights;
    std::shared_ptr<eng::Material> tailLightsOffMaterial;
    std::shared_ptr<eng::Material> tailLightsOnMaterial;
    // Trail renderers of the skid-mark objects, taken at set-up.
    eng::Ref<eng::TrailRenderer> leftSkidMarkTrail;
    eng::Ref<eng::TrailRenderer> rightSkidMarkTrail;
    eng::Ref<eng::TrailRenderer> leftSkidMarkTrail2;
    eng::Ref<eng::TrailRenderer> rightSkidMarkTrail2;

    // Set-up and effects.
    eng::Ref<eng::GameObject> selectedCarWheels;  // the fitted wheel set
    eng::Ref<eng::GameObject> particleParent;     // template: the exhaust flame
    eng::Ref<eng::GameObject> thisTrans;          // the car's own node
    eng::Ref<eng::GameObject> mainCamera;
    eng::Ref<carCamera> camScript;
    eng::Ref<UiGamePlay> _uiGamePlayScript;

    // ------------------------------------------------------------ operations

    // Sets the steering scheme (the settings' steering-change listener).
    void FncChangeControls(int controller);
    // Shows / hides the exhaust flame; showing also enables the engine sound source.
    void showNitrousParticle();
    void hideNitrousParticle();
    void EndMagnetPower();
    void switchoffmagnet();
    // Paints the body with the current vehicle's current paint.
    void ApplySelectedMaterialToBody();
    // The in-run panel, found on first use and cached.
    UiGamePlay* uiGamePlayScript();

    // Life hooks: activation, set-up, the driving step and contacts.
    void onEnable() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onContact(const eng::Contact& contact) override;

    static void ResetStatics();

private:
    enum class RevsTable { Accelerating, Coasting, Braking };

    eng::Rigidbody* body();
    // 3, 4 or 5; 0 for any other gear count.
    int gearCount() const;
    // The gear whose window holds s, 0 when none (bounds are strict).
    int windowGear(float s, bool coasting) const;
    void updateRevs(RevsTable table, float s, float dt);
    void accelerationWindows(float s, float dt);
    float* shiftPause(int gear);
    bool* shiftSoundPlayed(int gear);
    float throttleIncrement(int gear) const;
    void skidMarks(float s, bool brakes, float x);
    void setSkidMarks(bool on);
    void setSkidPair(const eng::Ref<eng::GameObject>& a, const eng::Ref<eng::GameObject>& b, bool on);
    void paintBody(eng::GameObject& body, const std::string& templateName);

    void crash(eng::GameObject* traffic);
    void bump(eng::GameObject* traffic);
    void shakeMainCamera();

    // The shared sound controller's operations, when there is one.
    static int paintKeyCarIndex();
    static void playShiftGearSound();
    static void playSkidMarkSound(float volume);
    static void stopSkidMarkSound();
    static void playRoadSideBump();
    static void setEngineSoundEnabled(bool on);

    eng::Ref<eng::Rigidbody> body_;
};
