#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"
#include "platform/render/Bounds.h"
#include "platform/render/Frustum.h"
#include "platform/ui/RectTransform.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A view into the world. It looks along its transform's +z with +y up; view
// space keeps the world's handedness (x right, y up, z forward) and the
// projection maps depth to GL clip space (-1 at the near plane, 1 at the far).
// Screen points are in pixels with the origin at the bottom-left corner.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // When above 0, a narrow (portrait) view widens its vertical angle so that
    // it still shows at least this many degrees across.
    float minHorizontalFieldOfView = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    // When above 0, a narrow orthographic view grows its height so that it
    // still shows at least this half width (a layout keeps fitting across).
    float minOrthographicHalfWidth = 0.0f;
    // Normalised part of the screen drawn into: x, y, width, height.
    Rect viewport{0, 0, 1, 1};
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Bit i set: renderers on layer i are seen.
    std::uint32_t cullingMask = 0xffffffffu;

    // The viewport in pixels of the current screen.
    Rect pixelRect() const;
    float aspect() const;
    // Half the orthographic view height actually shown (orthographicSize, or more in a narrow view).
    float shownOrthographicSize() const;
    // The vertical angle the projection uses: fieldOfView, or more for the horizontal minimum.
    float verticalFieldOfView() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
    Frustum frustum() const { return Frustum::fromMatrix(viewProjectionMatrix()); }
    bool sees(const Bounds& worldBounds) const { return frustum().intersects(worldBounds); }

    // From the near plane through the point, direction of unit length.
    Ray screenPointToRay(const Vec2& pixels) const;
    Ray viewportPointToRay(const Vec2& viewportPoint) const;
    // x, y in pixels; z the distance in front of the camera along its forward
    // axis (negative behind it, where x and y are mirrored).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // x, y normalised to the viewport (0..1 inside); z as above.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;

private:
    // The camera-space point at normalised device x, y and view depth z.
    Vec3 viewPointAt(const Vec2& ndc, float z) const;
    Vec2 screenToNdc(const Vec2& pixels) const;
};

}  // namespace eng
