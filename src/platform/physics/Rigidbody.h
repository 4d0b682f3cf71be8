#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// A physics body. Each step a non-kinematic body moves by its velocity and
// turns by its angular velocity, both in world axes; frozen axes neither move
// nor keep velocity. A kinematic body is moved only by code. There is no
// collision response: bodies pass through each other and only report contacts.
class Rigidbody : public Component {
public:
    // Bit flags of `constraints`, in world axes.
    enum Constraint : std::uint32_t {
        FreezeNone = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    Vec3 velocity{0, 0, 0};          // metres per second
    Vec3 angularVelocity{0, 0, 0};   // degrees per second about each world axis
    bool isKinematic = false;
    bool useGravity = false;
    float mass = 1.0f;               // stored only
    std::uint32_t constraints = FreezeNone;

    // Constraint helpers.
    void freeze(std::uint32_t flags) { constraints |= flags; }
    void unfreeze(std::uint32_t flags) { constraints &= ~flags; }
    // True when every flag given is set.
    bool isFrozen(std::uint32_t flags) const { return (constraints & flags) == flags; }

    // World pose of the body's object; the moves take effect at once.
    Vec3 position() const;
    Quat rotation() const;
    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    // One step of integration (non-kinematic bodies only).
    void integrate(float dt, const Vec3& gravity);

    std::size_t physicsSlot_ = 0;
    bool registered_ = false;
};

}  // namespace eng
