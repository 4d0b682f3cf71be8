/*
 * Sorts a tile's static meshes into stretches by their z position and merges each filled stretch
 * into one renderer. Scenery and detail take the same path through separate arrays. Everything
 * must be placed before addTo, which reads the batches without changing them.
 */
#include "content/SceneryChunks.h"

#include <algorithm>
#include <cmath>

#include "content/ObjectBuilder.h"

namespace content {

void SceneryChunks::add(Stretches& to, std::shared_ptr<eng::Mesh> mesh,
                        const std::vector<std::shared_ptr<eng::Material>>& materials, const eng::Vec3& position,
                        const eng::Vec3& euler, const eng::Vec3& scale) {
    // With stretches of 25 m, z 60 gives 2. Floor, unlike a plain cast, sends -3 to -1, and the
    // clamp then makes that 0; z 250 gives 10 and is held at 9.
    const int c = static_cast<int>(std::floor(position.z / SceneryBuilder::chunkLength));
    to[static_cast<std::size_t>(std::clamp(c, 0, SceneryBuilder::chunksPerTile - 1))].add(
        std::move(mesh), materials, MeshBatch::pose(position, euler, scale));
}

void SceneryChunks::place(std::shared_ptr<eng::Mesh> mesh, const std::vector<std::shared_ptr<eng::Material>>& materials,
                          const eng::Vec3& position, const eng::Vec3& euler, const eng::Vec3& scale) {
    add(batch_, std::move(mesh), materials, position, euler, scale);
}

void SceneryChunks::placeDetail(std::shared_ptr<eng::Mesh> mesh,
                                const std::vector<std::shared_ptr<eng::Material>>& materials,
                                const eng::Vec3& position, const eng::Vec3& euler, const eng::Vec3& scale) {
    add(detail_, std::move(mesh), materials, position, euler, scale);
}

void SceneryChunks::addTo(ObjectBuilder& content, const std::string& key) const {
    for (int c = 0; c < SceneryBuilder::chunksPerTile; ++c) {
        const MeshBatch& batch = batch_[static_cast<std::size_t>(c)];
        // An empty stretch gets no child, so the numbers in the keys can have gaps.
        if (batch.empty()) continue;
        auto [mesh, materials] = batch.merge(key + "/" + std::to_string(c));
        content.child("Scenery").mesh(mesh, materials);
    }
    for (int c = 0; c < SceneryBuilder::chunksPerTile; ++c) {
        const MeshBatch& batch = detail_[static_cast<std::size_t>(c)];
        if (batch.empty()) continue;
        auto [mesh, materials] = batch.merge(key + "/detail/" + std::to_string(c));
        content.child("SceneryDetail").mesh(mesh, materials).detail();
    }
}

}  // namespace content
