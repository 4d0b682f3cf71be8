/*
 * Builds, grows, tests and transforms axis-aligned boxes held as two corners; the tests compare
 * corners directly, so they rely on min not exceeding max on each axis.
 */
#include "platform/render/Bounds.h"

#include <cmath>

namespace eng {

Bounds Bounds::fromCenterSize(const Vec3& center, const Vec3& size) {
    // The absolute value keeps min at or below max for a negative size.
    const Vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
}

void Bounds::encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::encapsulate(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

void Bounds::grow(float margin) {
    // A negative margin shrinks the box; past half a side the corners cross and contains rejects
    // every point.
    min -= Vec3(margin);
    max += Vec3(margin);
}

bool Bounds::contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Bounds::intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

Bounds Bounds::transformed(const Mat4& m) const {
    // Centre moves with the matrix; each new half-extent is the sum of the
    // absolute matrix entries times the old half-extents.
    const Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    const Vec3 e = extents();
    Vec3 ne(0);
    // glm indexes the column first. Half-extents (1, 1, 1) turned 45 degrees about y give 0.71 +
    // 0.71 = 1.41 in x and z.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) ne[row] += std::fabs(m[col][row]) * e[col];
    return {c - ne, c + ne};
}

}  // namespace eng
