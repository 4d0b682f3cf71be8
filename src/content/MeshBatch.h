#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

// Static geometry gathered from many placed meshes and merged into one mesh
// with a submesh per distinct material, so a stretch of scenery is a single
// renderer (one visibility test, one draw per material).
class MeshBatch {
public:
    // `materials[i]` draws submesh i of `mesh`; `transform` places it.
    void add(std::shared_ptr<eng::Mesh> mesh, const std::vector<std::shared_ptr<eng::Material>>& materials,
             const eng::Mat4& transform);
    bool empty() const { return parts_.empty(); }
    void clear() { parts_.clear(); }

    // The merged mesh, built once per process under `key`, and the materials
    // of its submeshes in order of first use.
    std::pair<std::shared_ptr<eng::Mesh>, std::vector<std::shared_ptr<eng::Material>>> merge(const std::string& key) const;

    // Translation, Euler rotation (degrees) and scale as one matrix.
    static eng::Mat4 pose(const eng::Vec3& position, const eng::Vec3& eulerDegrees = eng::Vec3(0),
                          const eng::Vec3& scale = eng::Vec3(1));

private:
    struct Part {
        std::shared_ptr<eng::Mesh> mesh;
        std::vector<std::shared_ptr<eng::Material>> materials;
        eng::Mat4 transform;
    };
    std::vector<Part> parts_;
};

}  // namespace content
