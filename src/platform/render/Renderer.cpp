/*
 * Keeps a renderer's material slots, swapping a shared material for a private clone only when a
 * caller asks for one to edit. instances_ records which slot materials were made here, so a second
 * request returns the same copy. Replacing slots prunes that record first and then tells the
 * object its looks changed.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderWorld.h"

namespace eng {

bool Renderer::isVisible() const { return engine().render().isVisible(*this); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty())
        slots_.push_back(std::move(m));
    else
        slots_.front() = std::move(m);
    pruneInstances();
    slotsChanged();
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    pruneInstances();
    slotsChanged();
}

// The slot must exist; callers check or create it first. A null slot gets a fresh default material
// and a shared one is cloned, while a copy already owned is returned without a change notice.
const std::shared_ptr<Material>& Renderer::instanceOf(std::size_t slot) {
    std::shared_ptr<Material>& m = slots_[slot];
    if (!m) m = std::make_shared<Material>("Default-Material");
    else if (std::find(instances_.begin(), instances_.end(), m.get()) != instances_.end()) return m;
    else m = m->clone();
    instances_.push_back(m.get());
    slotsChanged();
    return m;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (slots_.empty()) slots_.push_back(nullptr);
    return instanceOf(0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < slots_.size(); ++i) instanceOf(i);
    return slots_;
}

const Bounds& Renderer::boundsThroughTransform(const Bounds& local) const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.worldStamp();
    // The stamp stands in for comparing matrices: same stamp and same local box means the stored
    // world box still holds.
    if (!boundsValid_ || stamp != boundsStamp_ || local != localBounds_) {
        worldBounds_ = local.transformed(t.localToWorldMatrix());
        localBounds_ = local;
        boundsStamp_ = stamp;
        boundsValid_ = true;
    }
    return worldBounds_;
}

// Forgets copies that no slot holds any more. Entries are bare addresses, so a stale one could
// match a later material allocated at the same place and pass it off as our own copy.
void Renderer::pruneInstances() {
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [&](const Material* p) {
                                        return std::none_of(slots_.begin(), slots_.end(),
                                                            [p](const auto& s) { return s.get() == p; });
                                    }),
                     instances_.end());
}

}  // namespace eng
