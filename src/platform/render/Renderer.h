#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace eng {

// Base of everything drawn: material slots, a layer for camera culling masks
// and the visibility the render world computes each frame from camera
// frusta. Visibility changes call onBecameVisible / onBecameInvisible on the
// components of the renderer's object.
class Renderer : public Component {
public:
    // 0..31; a camera sees the renderer when bit `layer` of its culling mask is set.
    int layer = 0;

    // Slots as assigned, shared with whoever else holds them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    std::shared_ptr<Material> sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }
    void setSharedMaterial(std::shared_ptr<Material> m);
    std::size_t materialCount() const { return slots_.size(); }

    // This renderer's own copy of the first slot: cloned on the first call (or
    // after the slot is reassigned) so edits do not reach other renderers that
    // share the material. An empty renderer gets a default material.
    // The slot itself: valid until the renderer's materials are replaced.
    const std::shared_ptr<Material>& material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    // Own copies of every slot, as material() does for the first.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Replaces every slot; copies handed out earlier stay ours if passed back.
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The world-space box drawn into; none when there is nothing to draw.
    virtual std::optional<Bounds> worldBounds() const = 0;
    // As of the last visibility pass when a component of its object listens
    // for visibility changes; otherwise whether a camera sees it now
    // (RenderWorld::isVisible).
    bool isVisible() const;

protected:
    // A local-space box carried through the object's world matrix; the result
    // is kept until the box or the transform's world pose changes.
    const Bounds& boundsThroughTransform(const Bounds& local) const;

private:
    friend class RenderWorld;
    const std::shared_ptr<Material>& instanceOf(std::size_t slot);
    void pruneInstances();
    void slotsChanged() const {
        if (GameObject* o = attachedObject()) o->noteLooksChanged();
    }

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<const Material*> instances_;  // slots holding copies this renderer made
    bool visible_ = false;
    std::uint64_t pass_ = 0;         // the visibility pass that last looked at it
    std::uint64_t watchedPass_ = 0;  // the last pass its object had a visibility listener

    // boundsThroughTransform's last answer and what it was computed from.
    mutable Bounds localBounds_;
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsStamp_ = 0;
    mutable bool boundsValid_ = false;
};

}  // namespace eng
