#include "platform/render/MeshRenderer.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }

MeshRenderer::MeshRenderer(std::vector<std::shared_ptr<Material>> materials) { setMaterials(std::move(materials)); }

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    const MeshFilter* f = gameObject().getComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

std::optional<Bounds> MeshRenderer::worldBounds() const {
    const std::shared_ptr<Mesh> m = mesh();
    if (!m) return Bounds::fromPoint(transform().position());
    return m->bounds().transformed(transform().localToWorldMatrix());
}

}  // namespace eng
