#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Text.h"

namespace content {

// Fluent construction of scene objects: name, tag, placement, a mesh with its
// materials, interface rects and any component, one call each.
//
//   ObjectBuilder car(engine, "Car");
//   car.tag("Player").at(0, 0, 5).mesh(shell, paint);
//   auto& body = car.add<eng::Rigidbody>();
//   ObjectBuilder wheel = car.child("Wheel").at(0.8f, 0.3f, 1.4f);
class ObjectBuilder {
public:
    // A new object: a root of the active scene, or a child of `parent`.
    ObjectBuilder(eng::Engine& engine, const std::string& name, eng::GameObject* parent = nullptr);
    // Fills an object that already exists (a template's root).
    explicit ObjectBuilder(eng::GameObject& object) : object_(&object) {}

    // A new child of this object.
    ObjectBuilder child(const std::string& name) const;

    ObjectBuilder& tag(const std::string& tag);
    // Local placement.
    ObjectBuilder& at(const eng::Vec3& position);
    ObjectBuilder& at(float x, float y, float z) { return at(eng::Vec3(x, y, z)); }
    ObjectBuilder& euler(const eng::Vec3& degrees);
    ObjectBuilder& euler(float x, float y, float z) { return euler(eng::Vec3(x, y, z)); }
    ObjectBuilder& scale(const eng::Vec3& scale);
    ObjectBuilder& scale(float uniform) { return scale(eng::Vec3(uniform)); }
    ObjectBuilder& active(bool on);

    // A MeshFilter and a MeshRenderer drawing submesh i with material i.
    ObjectBuilder& mesh(std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);
    ObjectBuilder& mesh(std::shared_ptr<eng::Mesh> mesh, std::vector<std::shared_ptr<eng::Material>> materials);

    // Small parts that add looks but no meaning (roadside posts, lamp pools)
    // draw on this layer, so a low graphics quality can leave
    // them out by clearing its bit from the camera's culling mask.
    static constexpr int detailLayer = 9;
    // Puts this object's renderer on the detail layer.
    ObjectBuilder& detail();

    // Interface elements. Anchor and pivot are fractions of the parent's rect and
    // of this rect; position and size are in reference pixels.
    ObjectBuilder& rect(const eng::Vec2& anchor, const eng::Vec2& position, const eng::Vec2& size);
    ObjectBuilder& rect(const eng::Vec2& anchor, const eng::Vec2& pivot, const eng::Vec2& position,
                        const eng::Vec2& size);
    // A rect covering the whole parent.
    ObjectBuilder& stretch();
    // A coloured image (a raycast target unless told otherwise).
    ObjectBuilder& image(const eng::Color& color, const std::string& sprite = "", bool raycastTarget = true);
    ObjectBuilder& label(const std::string& text, int fontSize, const eng::Color& color,
                         eng::Text::Alignment alignment = eng::Text::Alignment::MiddleCenter);

    template <class T, class... Args>
    T& add(Args&&... args) const {
        return object_->addComponent<T>(std::forward<Args>(args)...);
    }
    // The first component of type T on this object, added when there is none.
    template <class T>
    T& ensure() const {
        if (T* t = object_->getComponent<T>()) return *t;
        return object_->addComponent<T>();
    }

    eng::GameObject& object() const { return *object_; }
    eng::GameObject* operator->() const { return object_; }
    eng::Transform& transform() const { return object_->transform(); }
    eng::Engine& engine() const { return object_->engine(); }

private:
    eng::GameObject* object_;
};

}  // namespace content
