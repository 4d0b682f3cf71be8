#pragma once
#include "platform/core/Math.h"

namespace eng {

// An axis-aligned box given by its lowest and highest corners.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    static Bounds fromCenterSize(const Vec3& center, const Vec3& size);
    static Bounds fromPoint(const Vec3& p) { return {p, p}; }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }

    void encapsulate(const Vec3& p);
    void encapsulate(const Bounds& b);
    // Grows every side outward by margin.
    void grow(float margin);

    bool contains(const Vec3& p) const;
    // Touching boxes count as intersecting.
    bool intersects(const Bounds& o) const;
    // The axis-aligned box around this box carried through m.
    Bounds transformed(const Mat4& m) const;

    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

}  // namespace eng
