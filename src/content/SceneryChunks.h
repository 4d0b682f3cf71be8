#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/MeshBatch.h"
#include "content/SceneryBuilder.h"
#include "platform/core/Math.h"

namespace content {

class ObjectBuilder;

// The static scenery of one tile, gathered by stretch of
// `SceneryBuilder::chunkLength` along the road and merged into one renderer
// per stretch: the camera's view culls the stretches behind it and those out of sight.
class SceneryChunks {
public:
    // Adds a static mesh to the stretch its position is in (the first or last for a position off the tile).
    void place(std::shared_ptr<eng::Mesh> mesh, const std::vector<std::shared_ptr<eng::Material>>& materials,
               const eng::Vec3& position, const eng::Vec3& euler = eng::Vec3(0), const eng::Vec3& scale = eng::Vec3(1));

    // The same for small roadside detail (posts, lanterns, markers), merged
    // apart on the detail layer, so a low quality can leave it out.
    void placeDetail(std::shared_ptr<eng::Mesh> mesh, const std::vector<std::shared_ptr<eng::Material>>& materials,
                     const eng::Vec3& position, const eng::Vec3& euler = eng::Vec3(0),
                     const eng::Vec3& scale = eng::Vec3(1));

    // A "Scenery" child of `content` for every stretch that holds anything,
    // its merged mesh kept under `key` + "/" + the stretch's number, and a
    // "SceneryDetail" child for its detail (key + "/detail/" + number).
    void addTo(ObjectBuilder& content, const std::string& key) const;

private:
    using Stretches = std::array<MeshBatch, SceneryBuilder::chunksPerTile>;
    static void add(Stretches& to, std::shared_ptr<eng::Mesh> mesh,
                    const std::vector<std::shared_ptr<eng::Material>>& materials, const eng::Vec3& position,
                    const eng::Vec3& euler, const eng::Vec3& scale);

    Stretches batch_;
    Stretches detail_;
};

}  // namespace content
