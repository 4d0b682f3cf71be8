#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Ray.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

class Engine;
class GameObject;

// The nearest collider along a ray.
struct RaycastHit {
    Ref<BoxCollider> collider;
    Ref<GameObject> object;  // the collider's object
    Vec3 point{0, 0, 0};
    float distance = 0;
};

// Bodies, box colliders, contacts and ray tests. Bodies and colliders register
// themselves while active and enabled.
class Physics {
public:
    explicit Physics(Engine& engine);

    // One fixed step: integrate velocities (applying freezes), find the pairs
    // of colliders that began to overlap, then report them to both sides.
    void step(float dt);

    // The nearest active collider the ray enters within maxDistance. A ray
    // that starts inside a box does not hit that box.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, bool includeTriggers = true) const;

    // Applied to bodies that use gravity.
    const Vec3& gravity() const { return gravity_; }
    void setGravity(const Vec3& g) { gravity_ = g; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Called by the components themselves.
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

private:
    // Colliders identified by their creation index, the lower first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Entry {
        BoxCollider* collider;
        Rigidbody* body;
        const OrientedBox* box;  // the collider's cached world box; no game code runs while it is used
        Aabb bounds;
        std::uint64_t order;     // the collider's creation index
    };
    struct PendingContact {
        PairKey key;
        Ref<BoxCollider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vec3 point;
    };

    void integrate(float dt);
    // Pairs overlapping now (at least one side with a body) into overlaps_, sorted by key.
    void findOverlaps();
    // attachedRigidbody() of a collider, remembered between steps.
    Rigidbody* bodyOf(BoxCollider& c) const;
    void report(const PendingContact& p);
    static void tell(const Ref<BoxCollider>& self, const Ref<Rigidbody>& selfBody, const Contact& contact);

    [[maybe_unused]] Engine& engine_;
    Vec3 gravity_{0, -9.81f, 0};
    std::vector<BoxCollider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Pairs that overlapped at the end of the last step, sorted.
    std::vector<PairKey> touching_;
    // Changes whenever a body registers or leaves.
    std::uint64_t bodiesVersion_ = 0;
    // Per-step lists, kept to reuse their storage.
    std::vector<Entry> scratch_;
    std::vector<PendingContact> overlaps_;
    std::vector<PairKey> keys_;
};

}  // namespace eng
