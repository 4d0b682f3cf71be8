#include "platform/render/MeshRenderer.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }

MeshRenderer::MeshRenderer(std::vector<std::shared_ptr<Material>> materials) { setMaterials(std::move(materials)); }

const MeshFilter* MeshRenderer::filter() const {
    // Components keep their order and a dead one never returns, so the first
    // live filter stays the first until it dies. With none, look again next time.
    if (const MeshFilter* f = filter_.get()) return f;
    MeshFilter* f = gameObject().getComponent<MeshFilter>();
    filter_ = f;
    return f;
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    const MeshFilter* f = filter();
    return f ? f->mesh : nullptr;
}

std::optional<Bounds> MeshRenderer::worldBounds() const {
    const MeshFilter* f = filter();
    const Mesh* m = f ? f->mesh.get() : nullptr;
    if (!m) return Bounds::fromPoint(transform().position());
    return boundsThroughTransform(m->bounds());
}

}  // namespace eng
