/*
 * Records a moving object's path as timed points, oldest at the front, and derives the drawn box
 * from them.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace eng {

std::vector<Vec3> TrailRenderer::positions() const {
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) out.push_back(p.position);
    return out;
}

// Expiry runs even when not emitting, so a stopped trail still fades away. Distance is measured
// from the last recorded point, not the last frame: steps of 0.04 with a minimum of 0.1 add a
// point every third frame.
void TrailRenderer::sample(double now) {
    while (!points_.empty() && now - points_.front().time >= static_cast<double>(time)) points_.pop_front();
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

std::optional<Bounds> TrailRenderer::worldBounds() const {
    if (points_.empty()) return std::nullopt;
    Bounds b = Bounds::fromPoint(points_.front().position);
    for (const Point& p : points_) b.encapsulate(p.position);
    b.grow(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

}  // namespace eng
