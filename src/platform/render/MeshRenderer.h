#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace eng {

class MeshFilter;

// Draws the mesh of its object's MeshFilter, submesh i with material slot i.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m);
    explicit MeshRenderer(std::vector<std::shared_ptr<Material>> materials);

    // The MeshFilter's mesh; nullptr without one.
    std::shared_ptr<Mesh> mesh() const;
    // The mesh's bounds carried through the object's transform; without a
    // mesh, a point at the object's position. Kept until the transform, the
    // filter, its mesh or the mesh's bounds change.
    std::optional<Bounds> worldBounds() const override;

private:
    // The object's first live MeshFilter, remembered until it dies.
    const MeshFilter* filter() const;

    mutable Ref<MeshFilter> filter_;
};

}  // namespace eng
