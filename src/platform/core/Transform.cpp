/*
 * Stores a local pose and derives the world pose from it on demand. Setters write local values and
 * mark the subtree dirty. World getters first clean the chain of parents, which only drops old
 * results, and then recompute the one value asked for. World setters convert into the parent's
 * space and go through the local ones, so there is a single path for invalidation. Child lookups
 * read the owner's child list and skip objects that have died but are still in it.
 */
#include "platform/core/Transform.h"

#include <cstring>

#include "platform/core/GameObject.h"

namespace eng {

// Forgets the written Euler angles, since they no longer describe this rotation; the next read
// derives them from the quaternion.
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    eulerValid_ = false;
    localChanged();
}

Vec3 Transform::localEulerAngles() const { return eulerValid_ ? localEuler_ : readBack_(localRotation_); }

// Keeps the angles as given, so 370 degrees reads back as 370 and not as an equivalent angle.
void Transform::setLocalEulerAngles(const Vec3& degrees) {
    localEuler_ = degrees;
    localRotation_ = turns_(degrees);
    eulerValid_ = true;
    localChanged();
}

// ---------------------------------------------------------------- caching

void Transform::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    // Reached when this transform was cleaned but none of its children were: a parent moved and
    // read repeatedly does not walk its children again.
    if (childrenDirty_) return;
    for (const auto& c : owner_->children_) c->transform_.markDirty();
    childrenDirty_ = true;
}

// Visits the whole subtree with no early stop, unlike markDirty(). The partial products must be
// dropped by flag here, because the version sum of a new chain could happen to equal the old one.
void Transform::parentChanged() {
    markDirty();
    ++hierarchyStamp_;
    belowRootValid_ = false;
    belowRootRotationValid_ = false;
    for (const auto& c : owner_->children_) c->transform_.parentChanged();
}

// Computes nothing itself. The parent is cleaned first to keep the rule that a dirty transform has
// only dirty descendants. Several changes between two reads advance the stamp once.
void Transform::cleanSlow() const {
    if (const Transform* p = parent()) {
        p->clean();
        p->childrenDirty_ = false;
    }
    dirty_ = false;
    cached_ = 0;
    ++stamp_;
}

// The world values below are each computed by the same walk up the parents as
// without the cache, so cached and uncached results agree to the bit.

const Mat4& Transform::localMatrix() const {
    if (!localValid_) {
        // Translation * rotation * scale, built directly; a moved transform
        // only writes the translation again.
        if (!localBasisValid_) {
            local_ = glm::mat4_cast(localRotation_);
            // Scaling the columns equals multiplying by a scale matrix on the right: scale (2, 1,
            // 1) doubles the first column only.
            local_[0] *= localScale_.x;
            local_[1] *= localScale_.y;
            local_[2] *= localScale_.z;
            localBasisValid_ = true;
        }
        // Must follow the rebuild above, which overwrites the translation column as well.
        local_[3] = Vec4(localPosition_, 1.0f);
        localValid_ = true;
    }
    return local_;
}

// Needs a parent, since `top` is dereferenced at once. For a chain root, A, B, the call on B sums
// the versions of B and A and leaves out the root's.
std::uint64_t Transform::chainVersion(const Transform*& root) const {
    std::uint64_t version = localVersion_;
    const Transform* top = parent();
    while (const Transform* up = top->parent()) {
        version += top->localVersion_;
        top = up;
    }
    root = top;
    return version;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (!parent_) return localMatrix();  // a root's world matrix is its local one
    clean();
    if (!(cached_ & CachedMatrix)) {
        // m = local; then m = p->localMatrix() * m for each parent up to the root,
        // with the product below the root kept for when only the root moves.
        const Transform* root = nullptr;
        const std::uint64_t version = chainVersion(root);
        // When only the root moved the sum is unchanged, and one multiplication is enough however
        // deep the chain is.
        if (!belowRootValid_ || version != belowRootVersion_) {
            Mat4 m = localMatrix();
            for (const Transform* p = parent(); p != root; p = p->parent()) m = p->localMatrix() * m;
            belowRoot_ = m;
            belowRootVersion_ = version;
            belowRootValid_ = true;
        }
        world_ = root->localMatrix() * belowRoot_;
        cached_ |= CachedMatrix;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    // Needed for roots too: localToWorldMatrix() returns early for them, so this is what drops a
    // root's old inverse.
    clean();
    if (!(cached_ & CachedInverse)) {
        inverse_ = glm::inverse(localToWorldMatrix());
        cached_ |= CachedInverse;
    }
    return inverse_;
}

// Goes through the parent's matrix, so reading a position does not build this transform's own
// world matrix. Requires a parent.
Vec3 Transform::parentedPosition() const {
    const Transform* p = parent();
    clean();
    if (!(cached_ & CachedPosition)) {
        worldPosition_ = Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f));
        cached_ |= CachedPosition;
    }
    return worldPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? Vec3(p->worldToLocalMatrix() * Vec4(world, 1.0f)) : world;
    positionChanged();
}

// Multiplies quaternions only, so scale in the chain has no effect on the result.
Quat Transform::parentedRotation() const {
    clean();
    if (!(cached_ & CachedRotation)) {
        // q = local; then q = p->localRotation_ * q up to the root, as for the matrix.
        const Transform* root = nullptr;
        const std::uint64_t version = chainVersion(root);
        if (!belowRootRotationValid_ || version != belowRootRotationVersion_) {
            Quat q = localRotation_;
            for (const Transform* p = parent(); p != root; p = p->parent()) q = p->localRotation_ * q;
            belowRootRotation_ = q;
            belowRootRotationVersion_ = version;
            belowRootRotationValid_ = true;
        }
        worldRotation_ = root->localRotation_ * belowRootRotation_;
        cached_ |= CachedRotation;
    }
    return worldRotation_;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // Solves parent * local = q for local. With the parent turned 90 degrees about y and 120
    // wanted about y, local becomes 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// A root can return the angles as they were written; below a parent they have to be derived from
// the combined rotation.
Vec3 Transform::eulerAngles() const {
    if (!parent()) return localEulerAngles();
    return readBack_(rotation());
}

void Transform::setEulerAngles(const Vec3& degrees) {
    if (!parent()) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(turns_(degrees));
}

Vec3 Transform::parentedScale() const {
    clean();
    if (!(cached_ & CachedScale)) {
        Vec3 s = localScale_;
        // A product per axis that ignores rotations between the levels: scales (2, 1, 1) and (3,
        // 1, 1) give (6, 1, 1) even if the child is turned.
        for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
        worldScale_ = s;
        cached_ |= CachedScale;
    }
    return worldScale_;
}

Vec3 Transform::forward() const {
    const Quat q = rotation();
    // Compares bits, so the memo needs no invalidation by the setters; a differing but equal value
    // such as -0 merely recomputes.
    if (!forwardKnown_ || std::memcmp(&q, &forwardOf_, sizeof q) != 0) {
        forward_ = q * Vec3(0, 0, 1);
        forwardOf_ = q;
        forwardKnown_ = true;
    }
    return forward_;
}
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::translate(const Vec3& delta, Space space) {
    if (space == Space::World) {
        setPosition(position() + delta);
    } else {
        // Turns the delta by the rotation but does not scale it, so a delta of length 2 moves 2
        // world units.
        setPosition(position() + rotation() * delta);
    }
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) { rotate(turns_(eulerDegrees), space); }

void Transform::rotate(const Quat& dq, Space space) {
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        setLocalRotation(localRotation_ * dq);
    } else {
        setRotation(dq * rotation());
    }
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at this position gives no direction to normalize, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH builds a rotation whose +z points along dir.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const {
    std::size_t n = 0;
    for (const auto& c : owner_->children_)
        if (c->alive()) ++n;
    return n;
}

// The index counts live children only, matching childCount(); an index past the last gives null.
Transform* Transform::child(std::size_t index) const {
    for (const auto& c : owner_->children_) {
        if (!c->alive()) continue;
        if (index == 0) return &c->transform_;
        --index;
    }
    return nullptr;
}

Transform* Transform::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& c : owner_->children_) {
        if (!c->alive() || c->name() != head) continue;
        if (slash == std::string::npos) return &c->transform_;
        // For "a/b/c" the head is "a" and the rest "b/c". If the rest is not found, later siblings
        // also named "a" are tried.
        if (Transform* t = c->transform_.find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

} // namespace eng
