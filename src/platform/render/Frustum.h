#pragma once
#include <array>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace eng {

// A plane n·p + d = 0 with a unit normal; points with a positive signed
// distance lie on the side the normal points to.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    float signedDistance(const Vec3& p) const { return glm::dot(normal, p) + distance; }
};

// The six planes of a view volume, normals pointing inward.
struct Frustum {
    enum Side { Left, Right, Bottom, Top, Near, Far };
    std::array<Plane, 6> planes;

    // From a projection * view matrix with GL clip depth (-1..1).
    static Frustum fromMatrix(const Mat4& viewProjection);

    bool contains(const Vec3& p) const;
    // Conservative: a box just outside a corner of the volume may still pass.
    bool intersects(const Bounds& b) const;
};

}  // namespace eng
