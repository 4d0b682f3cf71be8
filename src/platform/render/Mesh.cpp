/*
 * Builds boxes and planes out of quads and finds index ranges and bounds. The builders add their
 * quads first, because the submesh count and the bounds are both taken from the finished lists.
 */
#include "platform/render/Mesh.h"

namespace eng {

SubMesh Mesh::subMesh(std::size_t slot) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    // A slot past the end gets an empty range, so it draws nothing.
    return slot < subMeshes.size() ? subMeshes[slot] : SubMesh{};
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting at a real position keeps the origin out of the box when the mesh lies away from it.
    bounds_ = Bounds::fromPoint(positions.front());
    for (const Vec3& p : positions) bounds_.encapsulate(p);
}

void Mesh::addQuad(const Vec3& center, const Vec3& normal, const Vec3& up, float halfWidth, float halfHeight) {
    // Seen from outside (looking along -normal) right = up x view direction;
    // bottom-left, top-left, top-right, bottom-right is then clockwise.
    const Vec3 right = glm::cross(up, -normal) * halfWidth;
    const Vec3 u = up * halfHeight;
    // Read before the corners are added: a second quad starts at 4 and gets indices 4, 5, 6, 4, 6,
    // 7.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {center - right - u, center - right + u, center + right + u, center + right - u});
    normals.insert(normals.end(), 4, normal);
    uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vec3 h = size * 0.5f;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    m->addQuad(x * h.x, x, y, h.z, h.y);
    m->addQuad(-x * h.x, -x, y, h.z, h.y);
    // `up` must not be parallel to the normal, or the cross product is zero and the quad
    // collapses; hence z for these two faces.
    m->addQuad(y * h.y, y, z, h.x, h.z);
    m->addQuad(-y * h.y, -y, -z, h.x, h.z);
    m->addQuad(z * h.z, z, y, h.x, h.y);
    m->addQuad(-z * h.z, -z, y, h.x, h.y);
    m->subMeshes.push_back({0, static_cast<std::uint32_t>(m->indices.size())});
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
    auto m = std::make_shared<Mesh>("Plane");
    m->addQuad(Vec3(0), Vec3(0, 1, 0), Vec3(0, 0, 1), width * 0.5f, depth * 0.5f);
    m->subMeshes.push_back({0, static_cast<std::uint32_t>(m->indices.size())});
    m->recalculateBounds();
    return m;
}

}  // namespace eng
