/*
 * Dresses a showroom model from saved choices: paint() swaps body materials and fitWheels()
 * instantiates a wheel prefab under the model. Both build the asset path from the model's name, so
 * renaming a model changes which assets are found. A missing asset is logged and leaves the model
 * as it was.
 */
#include "classic_menus/ShowroomCar.h"

#include <memory>
#include <vector>

#include "classic_menus/menuCarWheels.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void ShowroomCar::paint(eng::GameObject& model, const std::string& storedPaint) {
    eng::Engine& engine = model.engine();
    const std::string name = model.name();
    const std::string path = "CarColors/" + name + "Colors/" + storedPaint;
    if (!engine.resources().has<eng::Material>(path)) {
        engine.log().error("No paint \"" + path + "\" for the showroom car \"" + name + "\"");
        return;
    }
    std::shared_ptr<eng::Material> material = engine.resources().load<eng::Material>(path);
    const std::string prefix = name + "_";
    auto repaint = [&](eng::GameObject& body) {
        if (body.name() != "body") return;
        auto* renderer = body.getComponent<eng::MeshRenderer>();
        if (!renderer) return;
        std::vector<std::shared_ptr<eng::Material>> slots = renderer->sharedMaterials();
        // Only slots whose material name contains the car's prefix are repainted: on "Sedan", a
        // slot "Sedan_Orange" changes and one named "Glass" stays.
        for (auto& slot : slots)
            if (slot && slot->name.find(prefix) != std::string::npos) slot = material;
        renderer->setMaterials(std::move(slots));
    };
    // The body is looked for among children and grandchildren; deeper objects are not searched.
    for (const auto& child : model.children()) {
        if (!child->alive()) continue;
        repaint(*child);
        for (const auto& grandchild : child->children())
            if (grandchild->alive()) repaint(*grandchild);
    }
}

eng::GameObject* ShowroomCar::fitWheels(eng::GameObject& model, const std::string& setName, int carNumber) {
    eng::Engine& engine = model.engine();
    const std::string path = "CarWheelsMenu/" + model.name() + "/" + setName;
    eng::GameObject* wheels = engine.resources().has<const eng::Prefab>(path) ? engine.instantiate(path) : nullptr;
    if (!wheels) {
        engine.log().error("No menu wheel set \"" + path + "\"");
        return nullptr;
    }
    // Read before parenting and written back after it, so the prefab's local offset and size hold
    // relative to the model whatever setParent does to them.
    const eng::Vec3 position = wheels->transform().localPosition();
    const eng::Vec3 scale = wheels->transform().localScale();
    wheels->setParent(&model);
    wheels->transform().setLocalPosition(position);
    wheels->transform().setLocalScale(scale);
    wheels->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
    // A car number without a slot is no failure: the wheels are still fitted and returned.
    if (eng::Ref<eng::GameObject>* slot = menuCarWheels::slot(carNumber)) *slot = wheels;
    return wheels;
}
