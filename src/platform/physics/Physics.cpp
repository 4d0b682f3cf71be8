#include "platform/physics/Physics.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"

namespace eng {

Physics::Physics(Engine& engine) : engine_(engine) {}

// ---------------------------------------------------------------- registration

void Physics::addCollider(BoxCollider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.physicsSlot_ = colliders_.size();
    colliders_.push_back(&c);
}

void Physics::removeCollider(BoxCollider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    const std::size_t slot = c.physicsSlot_;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->physicsSlot_ = slot;
    colliders_.pop_back();
    // Its pairs end here, so coming back while still overlapping is a new contact.
    const std::uint64_t id = c.creationIndex();
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [id](const PairKey& k) { return k.first == id || k.second == id; }),
                    touching_.end());
}

void Physics::addBody(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    ++bodiesVersion_;
    b.physicsSlot_ = bodies_.size();
    bodies_.push_back(&b);
}

void Physics::removeBody(Rigidbody& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    ++bodiesVersion_;
    const std::size_t slot = b.physicsSlot_;
    bodies_[slot] = bodies_.back();
    bodies_[slot]->physicsSlot_ = slot;
    bodies_.pop_back();
}

// ---------------------------------------------------------------- the step

void Physics::step(float dt) {
    integrate(dt);
    findOverlaps();

    // New pairs are gathered first and reported after the whole step.
    keys_.clear();
    std::vector<PendingContact> began;
    for (auto& p : overlaps_) {
        keys_.push_back(p.key);
        if (!std::binary_search(touching_.begin(), touching_.end(), p.key)) began.push_back(std::move(p));
    }
    overlaps_.clear();
    touching_.swap(keys_);
    for (const auto& p : began) report(p);
}

void Physics::integrate(float dt) {
    // No game code runs here, so the list cannot change under us.
    for (Rigidbody* b : bodies_)
        if (!b->isKinematic && b->isActiveAndEnabled()) b->integrate(dt, gravity_);
}

Rigidbody* Physics::bodyOf(BoxCollider& c) const {
    // A body can only start or stop counting by enabling or disabling, which
    // registers or removes it, or by the object's ancestry changing.
    const std::uint64_t hierarchy = c.transform().hierarchyStamp();
    if (!c.stepBodyValid_ || c.stepBodyVersion_ != bodiesVersion_ || c.stepBodyHierarchy_ != hierarchy ||
        (c.stepBody_ && !c.stepBody_->isActiveAndEnabled())) {
        c.stepBody_ = c.attachedRigidbody();
        c.stepBodyVersion_ = bodiesVersion_;
        c.stepBodyHierarchy_ = hierarchy;
        c.stepBodyValid_ = true;
    }
    return c.stepBody_;
}

void Physics::findOverlaps() {
    scratch_.clear();
    for (BoxCollider* c : colliders_) {
        if (!c->isActiveAndEnabled()) continue;
        Rigidbody* body = bodyOf(*c);
        c->refreshBox();
        scratch_.push_back({c, body, &c->box_, c->boxBounds_, c->creationIndex()});
    }
    // Sort and sweep along z, the long axis of the road. Creation indices are
    // unique, so the order is total and does not depend on the sort.
    std::sort(scratch_.begin(), scratch_.end(), [](const Entry& l, const Entry& r) {
        if (l.bounds.min.z != r.bounds.min.z) return l.bounds.min.z < r.bounds.min.z;
        return l.order < r.order;
    });
    overlaps_.clear();
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        const Entry& a = scratch_[i];
        for (std::size_t j = i + 1; j < scratch_.size() && scratch_[j].bounds.min.z <= a.bounds.max.z; ++j) {
            const Entry& b = scratch_[j];
            if (!a.body && !b.body) continue;  // two static colliders never meet
            if (a.body == b.body) continue;    // parts of one body
            if (!a.bounds.overlaps(b.bounds) || !overlaps(*a.box, *b.box)) continue;
            const bool aFirst = a.order < b.order;
            const Entry& lo = aFirst ? a : b;
            const Entry& hi = aFirst ? b : a;
            PendingContact p;
            p.key = {lo.order, hi.order};
            p.a = lo.collider;
            p.b = hi.collider;
            p.bodyA = lo.body;
            p.bodyB = hi.body;
            p.point = (lo.box->closestPoint(hi.box->center) + hi.box->closestPoint(lo.box->center)) * 0.5f;
            overlaps_.push_back(std::move(p));
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end(),
              [](const PendingContact& l, const PendingContact& r) { return l.key < r.key; });
}

// ---------------------------------------------------------------- reports

void Physics::report(const PendingContact& p) {
    BoxCollider* a = p.a.get();
    BoxCollider* b = p.b.get();
    if (!a || !b) return;  // an earlier report destroyed one side before it was told anything
    // Both views are built before anyone runs, so a side destroyed by the
    // first receiver still reaches the second with its tag and velocity.
    auto view = [](const Ref<BoxCollider>& self, const Ref<Rigidbody>& selfBody, const Ref<BoxCollider>& other,
                   const Ref<Rigidbody>& otherBody, const Vec3& point) {
        Contact c;
        c.other = otherBody ? &otherBody->gameObject() : &other->gameObject();
        c.otherTag = other->tag();
        c.collider = self;
        c.otherCollider = other;
        c.otherBody = otherBody;
        c.isTrigger = self->isTrigger || other->isTrigger;
        const Vec3 vSelf = selfBody ? selfBody->velocity : Vec3(0);
        const Vec3 vOther = otherBody ? otherBody->velocity : Vec3(0);
        c.relativeVelocity = vSelf - vOther;
        c.point = point;
        return c;
    };
    const Contact forA = view(p.a, p.bodyA, p.b, p.bodyB, p.point);
    const Contact forB = view(p.b, p.bodyB, p.a, p.bodyA, p.point);
    tell(p.a, p.bodyA, forA);
    tell(p.b, p.bodyB, forB);
}

void Physics::tell(const Ref<BoxCollider>& self, const Ref<Rigidbody>& selfBody, const Contact& contact) {
    BoxCollider* c = self.get();
    if (!c) return;
    // The collider's object, then the body's object when the body sits on a parent.
    std::vector<Ref<GameObject>> receivers{Ref<GameObject>(&c->gameObject())};
    if (Rigidbody* body = selfBody.get(); body && &body->gameObject() != &c->gameObject())
        receivers.emplace_back(&body->gameObject());
    for (const auto& r : receivers) {
        GameObject* o = r.get();
        if (!o) continue;
        // Components added by a receiver wait for the next contact.
        const std::size_t n = o->components().size();
        for (std::size_t i = 0; i < n && r; ++i) {
            Component* comp = o->components()[i].get();
            if (comp->alive() && comp->isActiveAndEnabled()) comp->onContact(contact);
        }
    }
}

// ---------------------------------------------------------------- ray tests

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, bool includeTriggers) const {
    const float len = glm::length(ray.direction);
    if (len < 1e-12f || !(maxDistance >= 0)) return std::nullopt;
    const Ray unit{ray.origin, ray.direction / len};
    BoxCollider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : colliders_) {
        if (!c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
        const auto t = intersect(c->worldBox(), unit);
        if (!t || *t > maxDistance) continue;
        // Ties go to the older collider, whatever the registration order.
        if (*t < bestDistance || (*t == bestDistance && best && c->creationIndex() < best->creationIndex())) {
            best = c;
            bestDistance = *t;
        }
    }
    if (!best) return std::nullopt;
    return RaycastHit{Ref<BoxCollider>(best), Ref<GameObject>(&best->gameObject()), unit.point(bestDistance),
                      bestDistance};
}

}  // namespace eng
