#pragma once
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/OrientedBox.h"

namespace eng {

class Rigidbody;

// A box in its object's local space (so it moves, turns and scales with the
// object). Takes part in contacts and ray tests while active and enabled.
class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(const Vec3& center_, const Vec3& size_, bool isTrigger_ = false)
        : center(center_), size(size_), isTrigger(isTrigger_) {}

    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    // The object's tag.
    const std::string& tag() const;
    // The nearest active, enabled body on this object or a parent; nullptr when none.
    Rigidbody* attachedRigidbody() const;
    // The box in world space as the object stands now.
    OrientedBox worldBox() const;
    bool overlaps(const BoxCollider& other) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    std::size_t physicsSlot_ = 0;
    bool registered_ = false;
};

}  // namespace eng
