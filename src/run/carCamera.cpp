#include "run/carCamera.h"

#include <algorithm>

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run_ui/UiGamePlay.h"

int carCamera::cameraMode = 2;
bool carCamera::cameraChanged = false;
eng::Ref<eng::GameObject> carCamera::thisTransformStatic;

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("carCamera", &carCamera::ResetStatics);
}  // namespace

namespace {

struct ModeView {
    float pitch;
    float fieldOfView;
};

// Pitch and field of view of modes 1 to 3.
constexpr ModeView modeViews[3] = {{8, 40}, {19, 31}, {0, 50}};

}  // namespace

carCamera::carCamera() { expose("disableScript", [this] { disableScript(); }); }

void carCamera::ResetStatics() {
    cameraMode = 2;
    cameraChanged = false;
    thisTransformStatic.reset();
}

void carCamera::onStart() {
    if (!thisTransform) thisTransform = &gameObject();
    thisTransformStatic = &gameObject();
    offset = offset1;
    offsetLimit = offsetLimit1;
    cameraMode = 2;
    speed = 0.2f;
}

void carCamera::disableScript() { speed = 0; }

// Runs after every frame update and after the tweens. In the run scenes the
// moved node is a rig above the camera, so a shake of the camera's local
// position rides on top of whatever this places.
void carCamera::onLateUpdate() {
    eng::GameObject* node = thisTransform.get();
    if (!node) return;
    eng::Transform& tr = node->transform();
    const float dt = engine().time().deltaTime();

    if (!cameraChanged && cameraMode >= 1 && cameraMode <= 3) {
        const eng::Vec3& modeOffset = cameraMode == 1 ? offset1 : cameraMode == 2 ? offset2 : offset3;
        const eng::Vec3& modeLimit = cameraMode == 1 ? offsetLimit1 : cameraMode == 2 ? offsetLimit2 : offsetLimit3;
        const ModeView& view = modeViews[cameraMode - 1];
        offset = eng::lerp(offset, modeOffset, 2 * dt);
        offsetLimit = eng::lerp(offsetLimit, modeLimit, 2 * dt);
        const eng::Vec3 euler = tr.eulerAngles();
        tr.setEulerAngles({eng::lerp(euler.x, view.pitch, 3 * dt), euler.y, euler.z});
        if (eng::Camera* camera = gameObject().getComponent<eng::Camera>()) {
            // The mode's easing runs on the angle without the speed's widening,
            // which is then laid on top; it settles smoothly both ways, so a
            // crash (speed 0) narrows the view back over a second or so.
            const float eased = eng::lerp(camera->fieldOfView - widening_, view.fieldOfView, 2 * dt);
            const float over = (CarController::actualSpeed - 10) / std::max(speedForFullWidening - 10, 0.01f);
            const float wanted = speedWidening * std::clamp(over, 0.0f, 1.0f);
            widening_ = eng::lerp(widening_, wanted, std::min(1.0f, 1.5f * dt));
            camera->fieldOfView = eased + widening_;
        }
    }

    eng::GameObject* target = targetTrans.get();
    if (GamePlayController::isGameEnded || !target) {
        // By the frame's time, so a fast display does not carry the camera
        // through the road before the drift stops.
        tr.translate({0, 0, speed * 60.0f * dt}, eng::Space::Self);
        if (!justOnce) {
            justOnce = true;
            invoke("disableScript", 0.4f);
        }
        return;
    }

    const eng::Vec3 car = target->transform().position();
    if (cameraMode == 3) {
        tr.setPosition({car.x, offset.y, car.z + offset.z});
    } else if (cameraMode == 1 || cameraMode == 2) {
        float restZ = offsetLimit.z;
        if (AccelerationIndicator::isAccelerating) restZ = offsetLimit.z - accCameraOff;
        else if (UiGamePlay::IsBrakesOn && CarController::actualSpeed > 2.2f) restZ = offsetLimit.z + brakeCameraOff;
        offset.z = eng::lerp(offset.z, restZ, 4 * dt);
        tr.setPosition({offset.x + 0.25f * car.x, offset.y, car.z + offset.z});
    }
}
