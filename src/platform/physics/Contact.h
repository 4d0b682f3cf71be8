#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

// What one side of a new contact is told about the other. Handles may test
// false when a receiver earlier in the same report destroyed the other side.
struct Contact {
    // The other side's body object, or its collider's object when it has no body.
    Ref<GameObject> other;
    // The tag of the other collider's object.
    std::string otherTag;
    Ref<BoxCollider> collider;       // this side's collider
    Ref<BoxCollider> otherCollider;
    Ref<Rigidbody> otherBody;        // empty for a collider without a body
    // Either collider is a trigger.
    bool isTrigger = false;
    // This side's body velocity minus the other's (a side without a body counts as still).
    Vec3 relativeVelocity{0, 0, 0};
    // Roughly where the boxes meet, in world space.
    Vec3 point{0, 0, 0};
};

}  // namespace eng
