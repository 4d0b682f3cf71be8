#include "platform/physics/BoxCollider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

const std::string& BoxCollider::tag() const { return gameObject().tag(); }

Rigidbody* BoxCollider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

OrientedBox BoxCollider::worldBox() const {
    return OrientedBox::fromLocal(transform().localToWorldMatrix(), center, size);
}

bool BoxCollider::overlaps(const BoxCollider& other) const { return eng::overlaps(worldBox(), other.worldBox()); }

void BoxCollider::onEnable() { engine().physics().addCollider(*this); }
void BoxCollider::onDisable() { engine().physics().removeCollider(*this); }

}  // namespace eng
