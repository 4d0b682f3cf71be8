#include "shell/HeadlessTap.h"

#include <cstdio>

#include "shell/HeadlessWorldTap.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Ui.h"

namespace {

eng::GameObject* findUnder(eng::GameObject& object, const std::string& name, bool root) {
    if (!object.alive() || !object.activeSelf()) return nullptr;
    // A disabled canvas inside another hides its part of the tree.
    if (!root)
        if (const eng::Canvas* nested = object.getComponent<eng::Canvas>(); nested && !nested->enabled()) return nullptr;
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (child)
            if (eng::GameObject* found = findUnder(*child, name, false)) return found;
    return nullptr;
}

// The control the object is part of: itself or the nearest object above it
// (within its canvas) that carries an enabled control or press handler.
eng::GameObject* controlOf(eng::GameObject& object) {
    for (eng::GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<const eng::Selectable*>(c.get()) || dynamic_cast<const eng::PointerHandler*>(c.get()))
                return o;
        }
        if (const eng::Canvas* canvas = o->getComponent<eng::Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

std::string quoted(const std::string& name) { return "\"" + eng::clipped(name) + "\""; }

}  // namespace

eng::GameObject* HeadlessTap::findOnCanvas(eng::Engine& engine, const std::string& objectName) {
    for (eng::Canvas* canvas : engine.ui().canvases())
        if (eng::GameObject* found = findUnder(canvas->gameObject(), objectName, true)) return found;
    return nullptr;
}

HeadlessTap::Outcome HeadlessTap::tap(eng::Engine& engine, const std::string& objectName) {
    eng::GameObject* object = findOnCanvas(engine, objectName);
    if (!object) {
        // A 3D menu object, tapped through the camera that shows it.
        bool found = false;
        return HeadlessWorldTap::tap(engine, objectName, found);
    }
    const eng::Rect rect = eng::RectTransform::layoutOf(*object).rect;
    const eng::Rect screen(0, 0, static_cast<float>(engine.app().screenWidth()),
                           static_cast<float>(engine.app().screenHeight()));
    const eng::Vec2 centre = rect.center();
    if (rect.empty() || !screen.contains(centre)) return {false, quoted(objectName) + " is not on the screen"};

    eng::GameObject* receiver = engine.ui().receiverAt(centre);
    // A control is tapped only where a press reaches it; anything else passes
    // the press on to whatever is there, as a finger would.
    if (eng::GameObject* control = controlOf(*object); control && receiver != control)
        return {false, quoted(objectName) + " is covered by " +
                           (receiver ? quoted(receiver->name()) : std::string("an element that takes no presses"))};
    if (!receiver) {
        eng::Input& input = engine.input();
        input.queuePointerButton(true, centre);
        input.queuePointerButton(false, centre);
        return {true, "the pointer (no receiver there)"};
    }
    if (!engine.ui().tap(*receiver)) return {false, quoted(receiver->name()) + " takes no presses now"};
    return {true, quoted(receiver->name())};
}
