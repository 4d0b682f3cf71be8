#include "shell/HeadlessTap.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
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

bool isSelfOrAbove(const eng::GameObject* candidate, const eng::GameObject& object) {
    for (const eng::GameObject* o = &object; o; o = o->parent())
        if (o == candidate) return true;
    return false;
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
    if (!object) return {false, "no active interface object named " + quoted(objectName)};
    const eng::Rect rect = eng::RectTransform::layoutOf(*object).rect;
    const eng::Rect screen(0, 0, static_cast<float>(engine.app().screenWidth()),
                           static_cast<float>(engine.app().screenHeight()));
    const eng::Vec2 centre = rect.center();
    if (rect.empty() || !screen.contains(centre)) return {false, quoted(objectName) + " is not on the screen"};

    eng::GameObject* receiver = engine.ui().receiverAt(centre);
    if (!receiver) {
        eng::Input& input = engine.input();
        input.queuePointerButton(true, centre);
        input.queuePointerButton(false, centre);
        return {true, "the pointer (no receiver there)"};
    }
    if (!isSelfOrAbove(receiver, *object))
        return {false, quoted(objectName) + " is covered by " + quoted(receiver->name())};
    if (!engine.ui().tap(*receiver)) return {false, quoted(receiver->name()) + " takes no presses now"};
    return {true, quoted(receiver->name())};
}
