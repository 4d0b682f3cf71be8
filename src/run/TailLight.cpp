/*
 * Works on key edges: in frames where a brake key goes down or up it writes 0 or 1 to the target's
 * `_Metallic`, and in other frames it returns before looking up the renderer.
 */
#include "run/TailLight.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

// Down Arrow and Space are the keyboard brake keys.
void TailLight::onUpdate() {
    const eng::Input& input = engine().input();
    const bool pressed = input.getKeyDown(eng::Key::Down) || input.getKeyDown(eng::Key::Space);
    const bool released = input.getKeyUp(eng::Key::Down) || input.getKeyUp(eng::Key::Space);
    if (!pressed && !released) return;
    eng::GameObject* target = Target.get();
    eng::Renderer* renderer = target ? target->getComponent<eng::Renderer>() : nullptr;
    if (!renderer) return;
    const std::shared_ptr<eng::Material> material = renderer->material();
    if (pressed) material->setFloat("_Metallic", 0);
    // Written second, so a press and a release in the same frame leave 1.
    if (released) material->setFloat("_Metallic", 1);
}
