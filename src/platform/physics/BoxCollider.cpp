/*
 * Builds a collider's world box on demand and caches it with the inputs it came from. worldBox()
 * and worldBounds() both go through refreshBox(), which does nothing, moves the box or rebuilds
 * it, depending on what changed. Enabling and disabling add the collider to the engine's physics
 * and remove it.
 */
#include "platform/physics/BoxCollider.h"

#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

const std::string& BoxCollider::tag() const { return gameObject().tag(); }

Rigidbody* BoxCollider::attachedRigidbody() const {
    // Starts at the collider's own object; a disabled body is passed over and the search goes on
    // upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void BoxCollider::refreshBox() const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.worldStamp();
    if (boxValid_ && stamp == boxStamp_ && center == boxCenter_ && size == boxSize_) return;
    const Mat4& m = t.localToWorldMatrix();
    // Compares the bytes of the first three matrix columns, which together with the size decide
    // the axes and half lengths; the translation in the fourth is left out.
    if (boxValid_ && size == boxSize_ && std::memcmp(&m[0], boxBasis_, sizeof boxBasis_) == 0) {
        // Moved without turning or scaling: only the centre is new.
        box_.center = OrientedBox::placeCenter(m, center);
        boxBounds_ = {box_.center - boxExtent_, box_.center + boxExtent_};
    } else {
        box_ = OrientedBox::fromLocal(m, center, size);
        boxExtent_ = box_.extent();
        boxBounds_ = {box_.center - boxExtent_, box_.center + boxExtent_};
        std::memcpy(boxBasis_, &m[0], sizeof boxBasis_);
    }
    boxCenter_ = center;
    boxSize_ = size;
    boxStamp_ = stamp;
    boxValid_ = true;
}

const OrientedBox& BoxCollider::worldBox() const {
    refreshBox();
    return box_;
}

const Aabb& BoxCollider::worldBounds() const {
    refreshBox();
    return boxBounds_;
}

bool BoxCollider::overlaps(const BoxCollider& other) const { return eng::overlaps(worldBox(), other.worldBox()); }

void BoxCollider::onEnable() { engine().physics().addCollider(*this); }
void BoxCollider::onDisable() { engine().physics().removeCollider(*this); }

}  // namespace eng
