#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// The chase camera on the run scene's main camera. After all frame updates it
// eases towards the current mode's offsets, pitch and field of view, follows
// the target car (pulled in while accelerating, pushed out while braking), and
// once the run is over drifts forward for a moment and stops.
//
// In the run scenes `thisTransform` is a rig node above the camera: this
// places the rig, and the crash and bump shakes (tweens of the camera's local
// position) add on top instead of being overwritten. With the camera's own
// node as `thisTransform` the placement wins over a shake.
class carCamera : public eng::Component {
public:
    carCamera();

    // 1, 2 or 3; 2 at program start (and again at each camera's start).
    static int cameraMode;
    // Suspends the mode easing while true; false at program start.
    static bool cameraChanged;
    // The camera's own node, published at start; none at program start.
    static eng::Ref<eng::GameObject> thisTransformStatic;

    eng::Ref<eng::GameObject> targetTrans;    // the followed car
    eng::Ref<eng::GameObject> thisTransform;  // the node that is moved; its own node when unset

    eng::Vec3 offset{0};       // x added to a quarter of the car's x, y absolute height, z added to the car's z
    eng::Vec3 offsetLimit{0};  // resting offset; its z is where offset.z settles
    eng::Vec3 offset1{0}, offset2{0}, offset3{0};
    eng::Vec3 offsetLimit1{0}, offsetLimit2{0}, offsetLimit3{0};

    float accCameraOff = 0.65f;    // closer while accelerating
    float brakeCameraOff = 0.4f;   // farther while braking
    float speed = 0.2f;            // forward drift per frame at 60 frames a second once the run is over
    bool justOnce = false;         // the drift's stop timer has been started

    // Sense of speed: above the shown 100 km/h the lens widens by up to
    // speedWidening degrees, reached at speedForFullWidening, on top of the
    // mode's eased field of view (which itself eases exactly as without it).
    float speedWidening = 5;
    float speedForFullWidening = 18;
    float widening() const { return widening_; }

    void onStart() override;
    void onLateUpdate() override;

    // Stops the end-of-run drift. Called by name from a timer.
    void disableScript();

    static void ResetStatics();

private:
    float widening_ = 0;  // degrees added to the camera's field of view last frame
};
