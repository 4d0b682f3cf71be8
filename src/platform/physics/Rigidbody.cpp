/*
 * Moves an object by its velocities, with the transform as the one store of its pose. Once
 * onEnable() has registered the body, the physics step calls integrate() while it is active and
 * not kinematic; that updates the velocity, clears frozen axes, then moves and turns the
 * transform.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace eng {

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::movePosition(const Vec3& p) { transform().setPosition(p); }
void Rigidbody::moveRotation(const Quat& q) { transform().setRotation(q); }

void Rigidbody::onEnable() { engine().physics().addBody(*this); }
void Rigidbody::onDisable() { engine().physics().removeBody(*this); }

void Rigidbody::integrate(float dt, const Vec3& gravity) {
    // Added before the freezes, so a frozen axis gains nothing from gravity, and before the move,
    // so this step already travels at the new velocity.
    if (useGravity) velocity += gravity * dt;
    // Frozen axes keep no velocity, so unfreezing later does not release a stored push.
    if (constraints & FreezePositionX) velocity.x = 0;
    if (constraints & FreezePositionY) velocity.y = 0;
    if (constraints & FreezePositionZ) velocity.z = 0;
    if (constraints & FreezeRotationX) angularVelocity.x = 0;
    if (constraints & FreezeRotationY) angularVelocity.y = 0;
    if (constraints & FreezeRotationZ) angularVelocity.z = 0;

    // Untouched transforms keep their exact values and their Euler read-back.
    Transform& t = transform();
    if (velocity != Vec3(0)) t.setPosition(t.position() + velocity * dt);
    const float degreesPerSecond = glm::length(angularVelocity);
    if (degreesPerSecond > 0) {
        // The vector's length is the speed and its direction the axis: 90 degrees per second with
        // a dt of 0.02 turns 1.8 degrees.
        const Quat turn = glm::angleAxis(glm::radians(degreesPerSecond * dt), angularVelocity / degreesPerSecond);
        // Normalising keeps rounding errors from building up over many steps.
        t.setRotation(glm::normalize(turn * t.rotation()));
    }
}

}  // namespace eng
