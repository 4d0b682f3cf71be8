#pragma once
#include <cstddef>
#include <cstdint>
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
    // The box in world space as the object stands now; kept until the
    // transform's world pose, the centre or the size changes.
    const OrientedBox& worldBox() const;
    // The axis-aligned box around worldBox().
    const Aabb& worldBounds() const;
    bool overlaps(const BoxCollider& other) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    void refreshBox() const;

    std::size_t physicsSlot_ = 0;
    bool registered_ = false;

    // worldBox() and what it was built from.
    mutable OrientedBox box_;
    mutable Aabb boxBounds_;
    mutable Vec3 boxCenter_{0, 0, 0};
    mutable Vec3 boxSize_{0, 0, 0};
    mutable Vec4 boxBasis_[3];         // the matrix columns the axes came from
    mutable Vec3 boxExtent_{0, 0, 0};  // box_.extent()
    mutable std::uint64_t boxStamp_ = 0;
    mutable bool boxValid_ = false;

    // The physics step's attachedRigidbody(), kept while the registered bodies
    // and this object's ancestry stay as they were.
    Rigidbody* stepBody_ = nullptr;
    std::uint64_t stepBodyVersion_ = 0;
    std::uint64_t stepBodyHierarchy_ = 0;
    bool stepBodyValid_ = false;
};

}  // namespace eng
