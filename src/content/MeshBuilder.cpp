/*
 * Turns simple convex shapes into triangles and packs them into an engine mesh. The shape methods
 * work out corners and an outward direction, then pass each triangle through tri, which settles
 * its winding and files it under the current slot. No eng::Mesh exists until build walks the
 * slots, and each call of build makes a separate one from the stored triangles.
 */
#include "content/MeshBuilder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace content {

namespace {

// w is the distance along the axis, and p fills the other two coordinates. With Axis::X, p = (2,
// 1) and w = 5 give (5, 1, 2) before the offset is added.
eng::Vec3 place(const eng::Vec2& p, Axis axis, float w, const eng::Vec3& offset) {
    switch (axis) {
    case Axis::X:
        return offset + eng::Vec3(w, p.y, p.x);
    case Axis::Y:
        return offset + eng::Vec3(p.x, w, p.y);
    case Axis::Z:
        break;
    }
    return offset + eng::Vec3(p.x, p.y, w);
}

eng::Vec3 axisVector(Axis axis) {
    switch (axis) {
    case Axis::X:
        return {1, 0, 0};
    case Axis::Y:
        return {0, 1, 0};
    case Axis::Z:
        break;
    }
    return {0, 0, 1};
}

// Texture coordinates projected on the plane the face is most turned to, one unit per metre.
eng::Vec2 planarUv(const eng::Vec3& p, const eng::Vec3& n) {
    // Absolute values make opposite faces use the same plane. Ties go to y, then x, so a normal of
    // (0.7, 0.7, 0) is mapped by (x, z). The result is not limited to 0..1.
    const eng::Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    if (a.x >= a.z) return {p.z, p.y};
    return {p.x, p.y};
}

// A corner's position, normal and uv as bits.
struct CornerKey {
    std::array<std::uint32_t, 8> bits;
    bool operator==(const CornerKey& o) const { return bits == o.bits; }
};

struct CornerKeyHash {
    std::size_t operator()(const CornerKey& k) const {
        // FNV-1a's starting value and prime, applied to a 32-bit word at a time instead of a byte.
        std::uint64_t h = 14695981039346656037ull;
        for (std::uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

CornerKey cornerKey(const eng::Vec3& p, const eng::Vec3& n, const eng::Vec2& uv) {
    const float values[8] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
    CornerKey k;
    std::memcpy(k.bits.data(), values, sizeof values);
    return k;
}

}  // namespace

std::vector<eng::Vec2> regularPolygon(int sides, float radius, float turnDegrees) {
    std::vector<eng::Vec2> out;
    out.reserve(static_cast<std::size_t>(sides));
    const float step = 6.28318530718f / static_cast<float>(sides);
    const float turn = glm::radians(turnDegrees);
    for (int i = 0; i < sides; ++i) {
        // The corners lie on the circle, so the flat sides run a little inside it: with six sides
        // and radius 1 their middles are about 0.87 from the centre.
        const float a = turn + step * static_cast<float>(i);
        out.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    return out;
}

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)), slots_(1) {}

MeshBuilder& MeshBuilder::slot(std::size_t index) {
    slot_ = index;
    // Skipped slots are created empty: slot(3) on a new builder leaves four slots.
    if (slots_.size() <= index) slots_.resize(index + 1);
    return *this;
}

void MeshBuilder::tri(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c, const eng::Vec3& outward) {
    const eng::Vec3 n = glm::cross(b - a, c - a);
    // The length of n is twice the triangle's area, so areas below about 5e-7 are dropped. This
    // also keeps build from normalizing a zero vector.
    if (glm::dot(n, n) < 1e-12f) return;  // degenerate (a cone's apex side of zero width)
    // The engine winds front faces so that (b - a) x (c - a) points outward.
    if (glm::dot(n, outward) >= 0)
        slots_[slot_].push_back({a, b, c});
    else
        slots_[slot_].push_back({a, c, b});
}

void MeshBuilder::polygonFace(const std::vector<eng::Vec3>& ring, const eng::Vec3& outward) {
    // A fan from the first corner: n corners give n - 2 triangles, which fill the ring correctly
    // only if it is convex.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) tri(ring[0], ring[i], ring[i + 1], outward);
}

MeshBuilder& MeshBuilder::box(const eng::Vec3& center, const eng::Vec3& size) {
    const eng::Vec3 h = size * 0.5f;
    const std::vector<eng::Vec2> profile{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    // The depth is carried by from and to, so the offset's z stays 0; center.z there would count
    // twice.
    return prism(profile, Axis::Z, center.z - h.z, center.z + h.z, eng::Vec3(center.x, center.y, 0));
}

// from must not exceed to: the caps are faced by the axis direction alone, so swapped ends would
// turn them inward. A profile of n corners gives 2(n - 2) cap and 2n side triangles, 12 for a box;
// fewer than three corners add nothing.
MeshBuilder& MeshBuilder::prism(const std::vector<eng::Vec2>& profile, Axis axis, float from, float to,
                                const eng::Vec3& offset) {
    if (profile.size() < 3) return *this;
    eng::Vec2 centroid(0);
    for (const auto& p : profile) centroid += p;
    centroid /= static_cast<float>(profile.size());
    const eng::Vec3 along = axisVector(axis);

    std::vector<eng::Vec3> low, high;
    for (const auto& p : profile) {
        low.push_back(place(p, axis, from, offset));
        high.push_back(place(p, axis, to, offset));
    }
    polygonFace(low, -along);
    polygonFace(high, along);
    const eng::Vec3 mid = place(centroid, axis, (from + to) * 0.5f, offset);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const std::size_t j = (i + 1) % profile.size();
        // From the middle of the body to the middle of this side, which points outward as long as
        // the profile is convex.
        const eng::Vec3 outward = (low[i] + low[j] + high[i] + high[j]) * 0.25f - mid;
        tri(low[i], low[j], high[j], outward);
        tri(low[i], high[j], high[i], outward);
    }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(const eng::Vec3& center, float radius, float length, Axis axis, int sides) {
    const eng::Vec3 along = axisVector(axis);
    // Splits the centre into its distance along the axis and the rest: (1, 2, 3) along X gives c =
    // 1 and an offset of (0, 2, 3).
    const float c = glm::dot(center, along);
    return prism(regularPolygon(sides, radius), axis, c - length * 0.5f, c + length * 0.5f,
                 center - along * c);
}

MeshBuilder& MeshBuilder::taper(const eng::Vec3& base, float bottom, float top, float height, int sides,
                                float turnDegrees) {
    const auto lowRing = regularPolygon(sides, bottom, turnDegrees);
    const auto highRing = regularPolygon(sides, top, turnDegrees);
    std::vector<eng::Vec3> low, high;
    for (std::size_t i = 0; i < lowRing.size(); ++i) {
        low.push_back(base + eng::Vec3(lowRing[i].x, 0, lowRing[i].y));
        high.push_back(base + eng::Vec3(highRing[i].x, height, highRing[i].y));
    }
    polygonFace(low, eng::Vec3(0, -1, 0));
    // With top 0 the upper ring is a single point, so there is no cap, and tri drops the second
    // triangle of each side below because two of its corners coincide.
    if (top > 0) polygonFace(high, eng::Vec3(0, 1, 0));
    const eng::Vec3 mid = base + eng::Vec3(0, height * 0.5f, 0);
    for (std::size_t i = 0; i < low.size(); ++i) {
        const std::size_t j = (i + 1) % low.size();
        const eng::Vec3 outward = (low[i] + low[j] + high[i] + high[j]) * 0.25f - mid;
        tri(low[i], low[j], high[j], outward);
        tri(low[i], high[j], high[i], outward);
    }
    return *this;
}

MeshBuilder& MeshBuilder::quad(const eng::Vec3& a, const eng::Vec3& b, const eng::Vec3& c, const eng::Vec3& d,
                               const eng::Vec3& facing) {
    tri(a, b, c, facing);
    tri(a, c, d, facing);
    return *this;
}

std::shared_ptr<eng::Mesh> MeshBuilder::build() const {
    auto mesh = std::make_shared<eng::Mesh>(name_);
    std::size_t total = 0;
    for (const auto& s : slots_) total += s.size() * 3;
    // Corners alike in position, normal and uv to the bit (the two halves of
    // a flat quad) are stored once and indexed twice.
    std::unordered_map<CornerKey, std::uint32_t, CornerKeyHash> stored;
    stored.reserve(total);
    mesh->positions.reserve(total);
    mesh->normals.reserve(total);
    mesh->uvs.reserve(total);
    // Filled exactly, one index per corner, while shared corners can leave the other three arrays
    // shorter; that is why only those are shrunk at the end.
    mesh->indices.reserve(total);
    for (const auto& s : slots_) {
        // An empty slot still gets a range, with a count of 0, so submesh i keeps matching slot i.
        eng::SubMesh range;
        range.indexStart = static_cast<std::uint32_t>(mesh->indices.size());
        for (const Tri& t : s) {
            const eng::Vec3 n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
            for (const eng::Vec3& p : {t.a, t.b, t.c}) {
                const eng::Vec2 uv = planarUv(p, n);
                const auto next = static_cast<std::uint32_t>(mesh->positions.size());
                // next is the index a new corner will take; for a repeat, try_emplace leaves the
                // entry alone and at->second is the first one's index.
                const auto [at, fresh] = stored.try_emplace(cornerKey(p, n, uv), next);
                if (fresh) {
                    mesh->positions.push_back(p);
                    mesh->normals.push_back(n);
                    mesh->uvs.push_back(uv);
                }
                mesh->indices.push_back(at->second);
            }
        }
        range.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - range.indexStart;
        mesh->subMeshes.push_back(range);
    }
    // No room to spare: built meshes are kept for the process's life.
    mesh->positions.shrink_to_fit();
    mesh->normals.shrink_to_fit();
    mesh->uvs.shrink_to_fit();
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace content
