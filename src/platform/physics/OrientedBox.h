#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/physics/Ray.h"

namespace eng {

// Axis-aligned bounds in world space.
struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

// A box in world space: a centre, three unit edge directions and the half
// length along each. Under a sheared transform the directions need not be
// orthogonal; overlap and ray tests stay exact for any such parallelepiped.
struct OrientedBox {
    Vec3 center{0, 0, 0};
    Vec3 axis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{0.5f, 0.5f, 0.5f};

    // A local box (centre, size) placed by a local-to-world matrix.
    static OrientedBox fromLocal(const Mat4& localToWorld, const Vec3& localCenter, const Vec3& localSize);
    // The world centre fromLocal() gives; the axes and half lengths depend only
    // on the matrix's first three columns and the size.
    static Vec3 placeCenter(const Mat4& localToWorld, const Vec3& localCenter) {
        return Vec3(localToWorld * Vec4(localCenter, 1.0f));
    }

    Aabb bounds() const {
        const Vec3 r = extent();
        return {center - r, center + r};
    }
    // Half the size of bounds() along each world axis; independent of the centre.
    Vec3 extent() const;
    // Half the extent of the box projected on a unit direction.
    float radiusAlong(const Vec3& unitDirection) const;
    bool contains(const Vec3& point) const;
    // Nearest point of the box to `point` (exact when the axes are orthogonal).
    Vec3 closestPoint(const Vec3& point) const;
};

// Separating-axis test; touching boxes overlap.
bool overlaps(const OrientedBox& a, const OrientedBox& b);

// Distance along the ray to where it enters the box. Empty on a miss, and when
// the ray starts inside the box (a surface is only hit from outside).
std::optional<float> intersect(const OrientedBox& box, const Ray& ray);

}  // namespace eng
