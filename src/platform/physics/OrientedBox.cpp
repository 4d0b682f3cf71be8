#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// World offset -> coordinates along the box's (possibly skewed) axes.
// Empty when the axes are degenerate.
std::optional<Vec3> toLocal(const OrientedBox& b, const Vec3& worldOffset) {
    const glm::mat3 m(b.axis[0], b.axis[1], b.axis[2]);
    const float det = glm::determinant(m);
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    return glm::inverse(m) * worldOffset;
}

}  // namespace

OrientedBox OrientedBox::fromLocal(const Mat4& m, const Vec3& localCenter, const Vec3& localSize) {
    OrientedBox b;
    b.center = placeCenter(m, localCenter);
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(m[i]);
        const float len = glm::length(column);
        if (len > 1e-12f) b.axis[i] = column / len;  // a zero scale keeps the world axis, with no extent
        b.half[i] = std::fabs(localSize[i]) * 0.5f * len;
    }
    return b;
}

float OrientedBox::radiusAlong(const Vec3& l) const {
    return half.x * std::fabs(glm::dot(axis[0], l)) + half.y * std::fabs(glm::dot(axis[1], l)) +
           half.z * std::fabs(glm::dot(axis[2], l));
}

Vec3 OrientedBox::extent() const {
    Vec3 r(0);
    for (int i = 0; i < 3; ++i) r += glm::abs(axis[i]) * half[i];
    return r;
}

bool OrientedBox::contains(const Vec3& p) const {
    const auto l = toLocal(*this, p - center);
    if (!l) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs((*l)[i]) > half[i]) return false;
    return true;
}

Vec3 OrientedBox::closestPoint(const Vec3& p) const {
    const auto l = toLocal(*this, p - center);
    if (!l) return center;
    Vec3 out = center;
    for (int i = 0; i < 3; ++i) out += axis[i] * std::clamp((*l)[i], -half[i], half[i]);
    return out;
}

bool overlaps(const OrientedBox& a, const OrientedBox& b) {
    const Vec3 d = b.center - a.center;
    // Any direction that separates the projections proves the boxes apart, so
    // a badly conditioned axis can only fail to separate, never separate wrongly.
    auto separatedAlong = [&](const Vec3& raw) {
        const float len = glm::length(raw);
        if (len < 1e-6f) return false;
        const Vec3 l = raw / len;
        return std::fabs(glm::dot(d, l)) > a.radiusAlong(l) + b.radiusAlong(l);
    };
    // Face normals of each box.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        if (separatedAlong(glm::cross(a.axis[j], a.axis[k]))) return false;
        if (separatedAlong(glm::cross(b.axis[j], b.axis[k]))) return false;
    }
    // Edge against edge.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separatedAlong(glm::cross(a.axis[i], b.axis[j]))) return false;
    return true;
}

std::optional<float> intersect(const OrientedBox& box, const Ray& ray) {
    const auto o = toLocal(box, ray.origin - box.center);
    const auto dir = toLocal(box, ray.direction);
    if (!o || !dir) return std::nullopt;
    // Slabs in box coordinates; the map is affine, so the ray parameter is shared.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float oi = (*o)[i], di = (*dir)[i], h = box.half[i];
        if (std::fabs(di) < 1e-12f) {
            if (oi < -h || oi > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - oi) / di, t1 = (h - oi) / di;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0) return std::nullopt;  // behind the origin, or the origin is inside
    return tNear;
}

}  // namespace eng
