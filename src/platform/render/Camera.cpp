/*
 * Turns a camera's settings, pose and the current screen size into view and projection matrices,
 * and converts points between screen, viewport and world. The pixel rectangle gives the aspect,
 * which sets the visible angle or height; the projection and the point conversions share these, so
 * picking agrees with drawing. Nothing is cached: each call reads the current values.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"

namespace eng {

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(engine().app().screenWidth());
    const float h = static_cast<float>(engine().app().screenHeight());
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::verticalFieldOfView() const {
    if (minHorizontalFieldOfView <= 0) return fieldOfView;
    // The vertical angle that shows the minimum horizontal one at this aspect.
    const float needed = glm::degrees(
        2.0f * std::atan(std::tan(glm::radians(minHorizontalFieldOfView) * 0.5f) / std::max(aspect(), 1e-3f)));
    // A 60 degree minimum at aspect 0.5 needs about 98 degrees vertically. The 170 cap stays clear
    // of 180, where the tangent blows up, so an extremely narrow view may show less than the
    // minimum.
    return std::min(std::max(fieldOfView, needed), 170.0f);
}

float Camera::shownOrthographicSize() const {
    if (minOrthographicHalfWidth <= 0) return orthographicSize;
    // A half width of 4 at aspect 0.5 needs a half height of 8, which replaces a size of 5.
    return std::max(orthographicSize, minOrthographicHalfWidth / std::max(aspect(), 1e-3f));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A minimised window has no height; keep the matrices finite.
    return (r.width > 0 && r.height > 0) ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Inverse of the camera's world pose; scale does not affect the view.
    const Transform& t = transform();
    // The conjugate is the inverse only for a unit quaternion. The translation applies first, so
    // the rotation turns about the camera.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = shownOrthographicSize(), w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView()), aspect(), nearClip, farClip);
}

Vec2 Camera::screenToNdc(const Vec2& p) const {
    const Rect r = pixelRect();
    // An empty viewport maps every pixel to the centre instead of dividing by zero.
    if (r.width <= 0 || r.height <= 0) return {0, 0};
    return {(p.x - r.x) / r.width * 2.0f - 1.0f, (p.y - r.y) / r.height * 2.0f - 1.0f};
}

Vec3 Camera::viewPointAt(const Vec2& ndc, float z) const {
    if (orthographic) {
        const float h = shownOrthographicSize();
        return {ndc.x * h * aspect(), ndc.y * h, z};
    }
    const float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
    // At depth 1 the half height is tanHalf, and x and y scale with depth; a negative z therefore
    // mirrors them.
    return Vec3(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f) * z;
}

Ray Camera::viewportPointToRay(const Vec2& v) const {
    const Vec2 ndc = v * 2.0f - Vec2(1.0f);
    const Transform& t = transform();
    const Quat q = t.rotation();
    Ray ray;
    ray.origin = t.position() + q * viewPointAt(ndc, nearClip);
    // Orthographic rays are all parallel to the forward axis; perspective rays spread from the
    // camera position, so any positive depth gives the same direction.
    ray.direction = orthographic ? q * Vec3(0, 0, 1) : glm::normalize(q * viewPointAt(ndc, 1.0f));
    return ray;
}

Ray Camera::screenPointToRay(const Vec2& pixels) const {
    return viewportPointToRay((screenToNdc(pixels) + Vec2(1.0f)) * 0.5f);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 view = Vec3(viewMatrix() * Vec4(world, 1.0f));
    Vec2 ndc;
    if (orthographic) {
        const float h = shownOrthographicSize();
        ndc = {view.x / (h * aspect()), view.y / h};
    } else {
        const float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
        // A point level with the camera would divide by zero; the tiny depth keeps x and y finite,
        // while the returned z stays 0.
        const float z = view.z != 0 ? view.z : 1e-6f;
        ndc = {view.x / (z * tanHalf * aspect()), view.y / (z * tanHalf)};
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Transform& t = transform();
    // Undoes worldToScreenPoint, except at z = 0 in perspective, where every pixel gives the
    // camera position.
    return t.position() + t.rotation() * viewPointAt(screenToNdc(Vec2(screen)), screen.z);
}

}  // namespace eng
