/*
 * Turns the name of an object with a box collider into a screen pixel and queues a pointer press
 * and release there. The tap looks the name up first, so an unknown name is reported through
 * `found` before a camera is consulted. The point search then looks it up again, projects the
 * collider's centre and casts a ray back through that pixel to confirm what it hits. No state is
 * kept between calls, and input is queued only after these checks have passed.
 */
#include "shell/HeadlessWorldTap.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/system/AppServices.h"

namespace {

std::string quoted(const std::string& name) { return "\"" + eng::clipped(name) + "\""; }

// With duplicate names the first active, enabled collider in the engine's order wins; inactive
// namesakes are passed over.
eng::BoxCollider* colliderNamed(eng::Engine& engine, const std::string& name) {
    for (eng::BoxCollider* c : engine.findObjectsOfType<eng::BoxCollider>())
        if (c->isActiveAndEnabled() && c->gameObject().name() == name) return c;
    return nullptr;
}

// Climbs from the hit object through its parents, so a hit on a child's collider counts as the
// object, while a hit on its parent does not.
bool isSelfOrBelow(const eng::GameObject& hit, const eng::GameObject& object) {
    for (const eng::GameObject* o = &hit; o; o = o->parent())
        if (o == &object) return true;
    return false;
}

}  // namespace

bool HeadlessWorldTap::screenPoint(eng::Engine& engine, const std::string& objectName, eng::Vec2& point,
                                   std::string& why) {
    eng::BoxCollider* collider = colliderNamed(engine, objectName);
    if (!collider) {
        why = "no active object named " + quoted(objectName);
        return false;
    }
    eng::GameObject& object = collider->gameObject();
    // The collider's centre is in local space, so a box set off from the object's pivot is aimed
    // at where the box is.
    const eng::Vec3 centre = object.transform().transformPoint(collider->center);
    std::vector<eng::Camera*> cameras = engine.findObjectsOfType<eng::Camera>();
    std::stable_sort(cameras.begin(), cameras.end(), [](const eng::Camera* a, const eng::Camera* b) { return a->depth > b->depth; });
    for (eng::Camera* camera : cameras) {
        if (!camera->isActiveAndEnabled()) continue;
        const eng::Vec3 p = camera->worldToScreenPoint(centre);
        const eng::Rect view = camera->pixelRect();
        // The near clip test drops points behind the camera, which could still project into its
        // view. The far edges are exclusive: a view from x = 0 to 800 takes 799.5 but not 800.
        if (p.z <= camera->nearClip || p.x < view.x || p.x >= view.xMax() || p.y < view.y || p.y >= view.yMax()) continue;
        const auto hit = engine.physics().raycast(camera->screenPointToRay(eng::Vec2(p.x, p.y)), camera->farClip);
        // The first camera to show the centre decides; when the ray fails there, cameras of lower
        // depth are not tried.
        if (!hit || !hit->object || !isSelfOrBelow(*hit->object, object)) {
            why = quoted(objectName) + " is hidden behind " + (hit && hit->object ? quoted(hit->object->name()) : std::string("nothing"));
            return false;
        }
        point = eng::Vec2(p.x, p.y);
        return true;
    }
    why = quoted(objectName) + " is not on the screen";
    return false;
}

HeadlessTap::Outcome HeadlessWorldTap::tap(eng::Engine& engine, const std::string& objectName, bool& found) {
    found = colliderNamed(engine, objectName) != nullptr;
    if (!found) return {false, "no active interface or 3D object named " + quoted(objectName)};
    eng::Vec2 at;
    std::string why;
    if (!screenPoint(engine, objectName, at, why)) return {false, why};
    eng::Input& input = engine.input();
    input.queuePointerButton(true, at);
    input.queuePointerButton(false, at);
    char where[64];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f)", at.x, at.y);
    return {true, "the 3D object " + quoted(objectName) + where};
}
