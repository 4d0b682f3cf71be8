/*
 * Gathers placed meshes and bakes them into a single mesh in the batch's own space, with one
 * submesh per material. `add` stores the parts, and `merge` first assigns each part's submeshes to
 * material slots, then counts, then copies. The mesh is cached by key while the material list is
 * worked out on every call, so one key must stand for the same parts in the same order, or
 * submeshes and materials no longer match.
 */
#include "content/MeshBatch.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "content/ContentLibrary.h"

namespace content {

// A null mesh is dropped here, which lets `merge` use each part's mesh unchecked.
void MeshBatch::add(std::shared_ptr<eng::Mesh> mesh, const std::vector<std::shared_ptr<eng::Material>>& materials,
                    const eng::Mat4& transform) {
    if (mesh) parts_.push_back({std::move(mesh), materials, transform});
}

// Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0), the
// point (1, 0, 0) lands at 7, not 12.
eng::Mat4 MeshBatch::pose(const eng::Vec3& position, const eng::Vec3& eulerDegrees, const eng::Vec3& scale) {
    return glm::translate(eng::Mat4(1), position) * glm::mat4_cast(eng::quatFromEuler(eulerDegrees)) *
           glm::scale(eng::Mat4(1), scale);
}

std::pair<std::shared_ptr<eng::Mesh>, std::vector<std::shared_ptr<eng::Material>>> MeshBatch::merge(
    const std::string& key) const {
    // Submesh order follows the first use of each material.
    std::vector<std::shared_ptr<eng::Material>> materials;
    // Materials are matched by pointer, so two equal but separate ones get two submeshes.
    auto slotOf = [&](const std::shared_ptr<eng::Material>& m) {
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == m) return i;
        materials.push_back(m);
        return materials.size() - 1;
    };
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> uses;  // per part: (submesh, slot)
    for (const Part& p : parts_) {
        uses.emplace_back();
        // Stops at the shorter of the two lists; a submesh without a material is left out of the
        // result.
        for (std::size_t s = 0; s < p.mesh->subMeshCount() && s < p.materials.size(); ++s)
            uses.back().emplace_back(s, slotOf(p.materials[s]));
    }

    auto mesh = ContentLibrary::mesh(key, [&] {
        auto out = std::make_shared<eng::Mesh>(key);
        // A vertex of a part is placed once however many of its corners use
        // it; the lists are sized before they are filled.
        constexpr std::uint32_t unplaced = 0xffffffffu;
        std::vector<std::uint32_t> placed;
        std::size_t vertexCount = 0, indexCount = 0;
        std::vector<std::size_t> slotCounts(materials.size(), 0);
        for (std::size_t k = 0; k < parts_.size(); ++k) {
            const Part& p = parts_[k];
            placed.assign(p.mesh->positions.size(), unplaced);
            for (const auto& [sub, slot] : uses[k]) {
                const eng::SubMesh range = p.mesh->subMesh(sub);
                // Rounds down to whole triangles, as the copying loop does: 8 indices count as 6.
                const std::uint32_t corners = range.indexCount / 3 * 3;
                slotCounts[slot] += corners;
                indexCount += corners;
                for (std::uint32_t i = 0; i < corners; ++i) {
                    std::uint32_t& v = placed[p.mesh->indices[range.indexStart + i]];
                    if (v == unplaced) v = static_cast<std::uint32_t>(vertexCount++);
                }
            }
        }
        out->positions.reserve(vertexCount);
        out->normals.reserve(vertexCount);
        out->uvs.reserve(vertexCount);
        out->indices.reserve(indexCount);
        std::vector<std::vector<std::uint32_t>> indices(materials.size());
        for (std::size_t slot = 0; slot < indices.size(); ++slot) indices[slot].reserve(slotCounts[slot]);
        for (std::size_t k = 0; k < parts_.size(); ++k) {
            const Part& p = parts_[k];
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale. It needs an inverse, so no scale axis may be 0.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
            // A scale of (-1, 1, 1) gives a negative determinant and flips the winding; (-1, -1,
            // 1) does not.
            const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
            // Reset for each part because the indices are local to its mesh. Submeshes of one part
            // can still share vertices.
            placed.assign(p.mesh->positions.size(), unplaced);
            for (const auto& [sub, slot] : uses[k]) {
                const eng::SubMesh range = p.mesh->subMesh(sub);
                for (std::uint32_t i = 0; i + 2 < range.indexCount; i += 3) {
                    std::uint32_t tri[3] = {p.mesh->indices[range.indexStart + i], p.mesh->indices[range.indexStart + i + 1],
                                            p.mesh->indices[range.indexStart + i + 2]};
                    if (mirrored) std::swap(tri[1], tri[2]);  // keep the front faces outward
                    for (std::uint32_t v : tri) {
                        std::uint32_t& at = placed[v];
                        if (at == unplaced) {
                            at = static_cast<std::uint32_t>(out->positions.size());
                            out->positions.push_back(eng::Vec3(p.transform * eng::Vec4(p.mesh->positions[v], 1)));
                            // Missing normals and UVs get defaults, so the three vertex arrays
                            // stay equally long.
                            if (v < p.mesh->normals.size())
                                out->normals.push_back(glm::normalize(normalMatrix * p.mesh->normals[v]));
                            else
                                out->normals.push_back(eng::Vec3(0, 1, 0));
                            out->uvs.push_back(v < p.mesh->uvs.size() ? p.mesh->uvs[v] : eng::Vec2(0));
                        }
                        indices[slot].push_back(at);
                    }
                }
            }
        }
        // Joins the lists in slot order, so submesh i goes with `materials[i]`. Lists of 6 and 9
        // indices become the ranges (0, 6) and (6, 9).
        for (const auto& list : indices) {
            eng::SubMesh range{static_cast<std::uint32_t>(out->indices.size()), static_cast<std::uint32_t>(list.size())};
            out->indices.insert(out->indices.end(), list.begin(), list.end());
            out->subMeshes.push_back(range);
        }
        out->recalculateBounds();
        return out;
    });
    return {mesh, materials};
}

}  // namespace content
