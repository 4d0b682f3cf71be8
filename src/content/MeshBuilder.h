#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace content {

// Which world axis a prism runs along. Its profile lies in the plane of the
// other two: along X the profile is (z, y), along Y it is (x, z), along Z (x, y).
enum class Axis { X, Y, Z };

// Assembles low-poly meshes from convex pieces: boxes, prisms (any convex
// profile pushed along an axis), tapered towers and cones, and flat quads.
// Each piece goes into the current material slot; slots become submeshes in
// slot order. Faces are flat-shaded and wound clockwise seen from outside
// (the engine's convention), whatever order the profile is given in.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    // Following pieces go into this material slot.
    MeshBuilder& slot(std::size_t index);

    MeshBuilder& box(const eng::Vec3& center, const eng::Vec3& size);
    // A convex profile pushed from `from` to `to` along the axis, shifted by `offset`.
    MeshBuilder& prism(const std::vector<eng::Vec2>& profile, Axis axis, float from, float to,
                       const eng::Vec3& offset = eng::Vec3(0));
    // A regular polygon prism: a cylinder with `sides` faces.
    MeshBuilder& cylinder(const eng::Vec3& center, float radius, float length, Axis axis, int sides = 10);
    // A tower standing on the xz plane at `base`: a regular `sides`-gon of
    // radius `bottom` narrowing (or widening) to `top` over `height`; top 0 is a cone.
    MeshBuilder& taper(const eng::Vec3& base, float bottom, float top, float height, int sides,
                       float turnDegrees = 0);
    // A flat quad given by four corners in order around it, facing `facing`.
    MeshBuilder& quad(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c, const eng::Vec3& d,
                      const eng::Vec3& facing);

    std::shared_ptr<eng::Mesh> build() const;

private:
    struct Tri {
        eng::Vec3 a, b, c;
    };
    void tri(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c, const eng::Vec3& outward);
    void polygonFace(const std::vector<eng::Vec3>& ring, const eng::Vec3& outward);

    std::string name_;
    std::size_t slot_ = 0;
    std::vector<std::vector<Tri>> slots_;
};

// A regular polygon of `sides` corners and radius r, starting at angle `turnDegrees`.
std::vector<eng::Vec2> regularPolygon(int sides, float radius, float turnDegrees = 0);

}  // namespace content
