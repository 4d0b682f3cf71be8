#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent. The
// hierarchy itself (parent and children) belongs to GameObject; the transform
// reads it. Euler angles last written are kept so that reading them back gives
// what was written.
//
// World values are cached: changing a local value or the parent marks this
// transform and every descendant dirty, and each world value is recomputed on
// its next read with the same arithmetic as an uncached walk up the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        positionChanged();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        localChanged();
    }

    // World. A root's world values are its local ones, read without the cache.
    Vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
    void setPosition(const Vec3& p);
    Quat rotation() const { return parent_ ? parentedRotation() : localRotation_; }
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const { return parent_ ? parentedScale() : localScale_; }

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    // The same turn given as a rotation (quatFromEuler of the angles).
    void rotate(const Quat& turn, Space space = Space::Self);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    const Mat4& localMatrix() const;
    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const;

    // Changes whenever a world value of this transform may have changed (its
    // own local values, its parent or any ancestor's): caches built from the
    // world pose keep the stamp they were built at and rebuild when it differs.
    std::uint64_t worldStamp() const {
        clean();
        return stamp_;
    }
    // Changes whenever this transform or an ancestor gets a new parent.
    std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }

    // Hierarchy views.
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* child(std::size_t index) const;
    // A direct child by name, or a path of names separated by '/'; inactive children included.
    Transform* find(const std::string& nameOrPath) const;
    Transform* root() const;
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;

    // World values held, one bit each.
    enum Cached : unsigned {
        CachedMatrix = 1u << 0,
        CachedInverse = 1u << 1,
        CachedPosition = 1u << 2,
        CachedRotation = 1u << 3,
        CachedScale = 1u << 4,
    };

    // A local value changed: the local matrix and the subtree's world values are stale.
    void localChanged() {
        localBasisValid_ = false;
        positionChanged();
    }
    // Only the position changed: the local matrix keeps its rotation and scale columns.
    void positionChanged() {
        localValid_ = false;
        ++localVersion_;
        markDirty();
    }
    // Marks this transform and its descendants. A dirty transform's descendants
    // are always dirty (a transform is cleaned only after its parents), so a
    // dirty one stops the walk, and so do children known to be dirty.
    void markDirty();
    // Called by GameObject once the parent has changed.
    void parentChanged();
    // Drops the world values of a dirty transform, cleaning its parents first.
    void clean() const {
        if (dirty_) cleanSlow();
    }
    void cleanSlow() const;
    Vec3 parentedPosition() const;
    Quat parentedRotation() const;
    Vec3 parentedScale() const;
    // The sum of the local versions of this transform and its ancestors below
    // the root, and the root itself. Versions only grow and the chain changes
    // only by reparenting (which drops the partial products), so a different
    // sum means a changed partial product.
    std::uint64_t chainVersion(const Transform*& root) const;

    GameObject* owner_;
    Transform* parent_ = nullptr;  // the parent object's transform, kept by the hierarchy
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{0, 0, 0};
    bool eulerValid_ = true;
    mutable bool localValid_ = false;
    mutable bool localBasisValid_ = false;  // the rotation and scale columns of local_
    mutable bool dirty_ = true;
    // Every child is dirty (so is every descendant): marking need not visit them.
    // Cleared when a child is cleaned.
    mutable bool childrenDirty_ = false;
    mutable unsigned cached_ = 0;
    mutable std::uint64_t stamp_ = 0;
    std::uint64_t hierarchyStamp_ = 0;
    std::uint64_t localVersion_ = 0;  // counts changes of the local values (see chainVersion)
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Mat4 local_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};

    // The walks up the parents stopped just below the root: the part of the
    // world matrix and rotation that a moving root leaves as it was, valid
    // while the chain version they were built at stays.
    mutable Mat4 belowRoot_{1.0f};
    mutable Quat belowRootRotation_{1, 0, 0, 0};
    mutable std::uint64_t belowRootVersion_ = 0;
    mutable std::uint64_t belowRootRotationVersion_ = 0;
    mutable bool belowRootValid_ = false;
    mutable bool belowRootRotationValid_ = false;

    // Memos of conversions, read less often than the values above.
    EulerTurns turns_;  // the rotations of angles given to this transform
    mutable EulerReadBack readBack_;  // angles of the rotation last read back
    // forward() of the rotation it was last worked out for.
    mutable Quat forwardOf_{1, 0, 0, 0};
    mutable Vec3 forward_{0, 0, 1};
    mutable bool forwardKnown_ = false;
};

} // namespace eng
