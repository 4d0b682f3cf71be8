/*
 * Keeps two angles, x for yaw and y for pitch, and rebuilds the camera's pose from them. onUpdate
 * drops the shared drag flag on a multi-finger touch; onLateUpdate then changes the angles by
 * touch, mouse or idle turning. place() clamps the pitch and writes the transform, or does nothing
 * without a target.
 */
#include "classic_menus/DragMenuScript.h"

#include <algorithm>

#include "classic_menus/MouseDrag.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

float DragMenuScript::ClampAngle(float angle, float min, float max) {
    // One turn at most is added or removed: -370 becomes -10, but 800 becomes 440 and is then held
    // to max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void DragMenuScript::onStart() {
    const eng::Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->freeze(eng::Rigidbody::FreezeRotation);
    place();
}

void DragMenuScript::onUpdate() {
    const eng::Input& in = engine().input();
    if (in.isMobile() && in.touchCount() > 1) MouseDrag::isDrag = false;
}

void DragMenuScript::onLateUpdate() {
    if (!target) return;
    const eng::Input& in = engine().input();
    if (MouseDrag::isDrag && in.isMobile()) {
        if (in.touchCount() > 0) {
            const eng::Vec2 d = in.touch(0).deltaPosition;
            x += d.x * xSpeed * 0.008f;
            y -= d.y * ySpeed * 0.008f;
        }
    } else if (MouseDrag::isDrag) {
        x += in.getAxis("Mouse X") * xSpeed * 0.02f;
        y -= in.getAxis("Mouse Y") * ySpeed * 0.02f;
    } else {
        // With xSpeed 250 the factor is 5, so a rotationSpeed of 2 turns 10 degrees a second.
        x += rotationSpeed * engine().time().deltaTime() * xSpeed * 0.02f;
    }
    place();
}

void DragMenuScript::place() {
    if (!target) return;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    rotation = eng::quatFromEuler(eng::Vec3(y, x, 0));
    // The offset is added after the rotation, so it stays along the world axes while the camera
    // orbits.
    position = rotation * eng::Vec3(0, 0, -distance) + target->transform().position() +
               eng::Vec3(cameraPosition.x, cameraPosition.y, 0);
    transform().setRotation(rotation);
    transform().setPosition(position);
}
