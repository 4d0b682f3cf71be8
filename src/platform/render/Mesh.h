#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace eng {

// A range of the index list drawn with one material slot.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry in the object's local space, shared between renderers.
// Front faces wind clockwise as seen from outside (left-handed world), so
// they are clockwise on screen too (GL: glFrontFace(GL_CW)).
// normals, uvs and colours are optional: empty or one per position.
// After editing positions call recalculateBounds().
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : name(std::move(name)) {}

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    // Material slot i draws subMeshes[i]; none means one range over every index.
    std::vector<SubMesh> subMeshes;

    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh subMesh(std::size_t slot) const;

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    // The box around every position (a point at the origin when there are none).
    void recalculateBounds();

    // A box of the given size centred on the origin, four vertices per face.
    static std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1, 1, 1));
    // A flat rectangle in the xz plane centred on the origin, facing +y.
    static std::shared_ptr<Mesh> plane(float width, float depth);

private:
    // One quad facing `normal` whose up edge runs along `up`.
    void addQuad(const Vec3& center, const Vec3& normal, const Vec3& up, float halfWidth, float halfHeight);

    Bounds bounds_;
};

}  // namespace eng
