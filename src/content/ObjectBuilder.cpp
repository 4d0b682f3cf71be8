/*
 * Applies each call at once to one engine object and returns the builder, so calls can be chained
 * and nothing waits for a final step. The builder holds only a plain pointer: copies act on the
 * same object, and the object has to outlive them. Order matters for detail, which needs the
 * renderer that mesh adds.
 */
#include "content/ObjectBuilder.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content {

ObjectBuilder::ObjectBuilder(eng::Engine& engine, const std::string& name, eng::GameObject* parent)
    : object_(&engine.createObject(name, parent)) {}

// Returns a builder for the new child, so calls chained after this one act on the child and no
// longer on this object.
ObjectBuilder ObjectBuilder::child(const std::string& name) const {
    return ObjectBuilder(object_->engine(), name, object_);
}

ObjectBuilder& ObjectBuilder::tag(const std::string& tag) {
    object_->setTag(tag);
    return *this;
}

ObjectBuilder& ObjectBuilder::at(const eng::Vec3& position) {
    object_->transform().setLocalPosition(position);
    return *this;
}

ObjectBuilder& ObjectBuilder::euler(const eng::Vec3& degrees) {
    object_->transform().setLocalEulerAngles(degrees);
    return *this;
}

ObjectBuilder& ObjectBuilder::scale(const eng::Vec3& scale) {
    object_->transform().setLocalScale(scale);
    return *this;
}

ObjectBuilder& ObjectBuilder::active(bool on) {
    object_->setActive(on);
    return *this;
}

ObjectBuilder& ObjectBuilder::detail() {
    // Does nothing when no renderer has been added yet, so call it after mesh.
    if (auto* renderer = object_->getComponent<eng::Renderer>()) renderer->layer = detailLayer;
    return *this;
}

ObjectBuilder& ObjectBuilder::mesh(std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    // this-> is needed because the parameter named mesh hides the method.
    return this->mesh(std::move(mesh), std::vector<std::shared_ptr<eng::Material>>{std::move(material)});
}

ObjectBuilder& ObjectBuilder::mesh(std::shared_ptr<eng::Mesh> mesh,
                                   std::vector<std::shared_ptr<eng::Material>> materials) {
    object_->addComponent<eng::MeshFilter>(std::move(mesh));
    object_->addComponent<eng::MeshRenderer>(std::move(materials));
    return *this;
}

// Uses the anchor as the pivot too, so at anchor (1, 1) and position (0, 0) the rect's own (1, 1)
// point meets the parent's.
ObjectBuilder& ObjectBuilder::rect(const eng::Vec2& anchor, const eng::Vec2& position, const eng::Vec2& size) {
    return rect(anchor, anchor, position, size);
}

ObjectBuilder& ObjectBuilder::rect(const eng::Vec2& anchor, const eng::Vec2& pivot, const eng::Vec2& position,
                                   const eng::Vec2& size) {
    auto& r = ensure<eng::RectTransform>();
    // Both anchors are one point, so the rect does not stretch with its parent and the size delta
    // is its full size.
    r.setAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return *this;
}

ObjectBuilder& ObjectBuilder::stretch() {
    ensure<eng::RectTransform>().stretch();
    return *this;
}

ObjectBuilder& ObjectBuilder::image(const eng::Color& color, const std::string& sprite, bool raycastTarget) {
    auto& img = add<eng::Image>();
    img.setColor(color);
    img.setSprite(sprite);
    img.setRaycastTarget(raycastTarget);
    return *this;
}

ObjectBuilder& ObjectBuilder::label(const std::string& text, int fontSize, const eng::Color& color,
                                    eng::Text::Alignment alignment) {
    auto& t = add<eng::Text>(text);
    t.setFontSize(fontSize);
    t.setColor(color);
    t.setAlignment(alignment);
    return *this;
}

}  // namespace content
