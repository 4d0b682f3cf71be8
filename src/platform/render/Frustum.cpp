#include "platform/render/Frustum.h"

namespace eng {

Frustum Frustum::fromMatrix(const Mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const Vec3 n(raw[i]);
        const float len = glm::length(n);
        const float inv = len > 0 ? 1.0f / len : 0.0f;
        f.planes[i] = Plane{n * inv, raw[i].w * inv};
    }
    return f;
}

bool Frustum::contains(const Vec3& p) const {
    for (const Plane& pl : planes)
        if (pl.signedDistance(p) < 0) return false;
    return true;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Plane& pl : planes) {
        // The corner farthest along the plane normal.
        const Vec3 far(pl.normal.x >= 0 ? b.max.x : b.min.x, pl.normal.y >= 0 ? b.max.y : b.min.y,
                       pl.normal.z >= 0 ? b.max.z : b.min.z);
        if (pl.signedDistance(far) < 0) return false;
    }
    return true;
}

}  // namespace eng
