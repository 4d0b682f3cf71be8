#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace eng {

// A ribbon left behind by a moving object (skid marks). While emitting, the
// object's world position is recorded each frame once it has moved at least
// minVertexDistance from the last point; points older than `time` seconds of
// game time are dropped. Reactivation starts a fresh trail.
class TrailRenderer : public Renderer {
public:
    struct Point {
        Vec3 position;
        double time;  // game time it was recorded
    };

    float time = 5.0f;  // seconds a point lives
    float startWidth = 1.0f;  // at the newest point
    float endWidth = 1.0f;    // at the oldest point
    Color startColor = Color::white();
    Color endColor = Color::white();
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Oldest first.
    const std::deque<Point>& points() const { return points_; }
    std::vector<Vec3> positions() const;
    std::size_t positionCount() const { return points_.size(); }
    void clear() { points_.clear(); }

    // The points' box widened by half the larger width; none without points.
    std::optional<Bounds> worldBounds() const override;

    void onEnable() override { clear(); }

private:
    friend class RenderWorld;
    // Once per frame, after the frame's updates.
    void sample(double now);

    std::deque<Point> points_;
};

}  // namespace eng
