#include "classic_menus/MenuKeyFocus.h"

#include <algorithm>
#include <cmath>

#include "classic_menus/MenuTap.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/FocusNavigator.h"

namespace {
constexpr std::size_t kRemembered = 8;
}

std::vector<MenuKeyFocus::Candidate> MenuKeyFocus::candidates() const {
    std::vector<Candidate> out;
    eng::Camera* cam = uiCamera.get();
    if (!cam || !cam->isActiveAndEnabled()) return out;
    const eng::Rect view = cam->pixelRect();
    for (eng::BoxCollider* c : gameObject().getComponentsInChildren<eng::BoxCollider>()) {
        if (!c->isActiveAndEnabled()) continue;
        eng::GameObject& o = c->gameObject();
        const eng::Vec3 centre = o.transform().transformPoint(c->center);
        const eng::Vec3 p = cam->worldToScreenPoint(centre);
        if (p.z <= cam->nearClip || p.x < view.x || p.x >= view.xMax() || p.y < view.y || p.y >= view.yMax()) continue;
        const eng::Vec2 at(p.x, p.y);
        if (MenuTap::hit(uiCamera, at) != &o) continue;  // covered by another plate
        const eng::Vec3 s = o.transform().lossyScale();
        const eng::Vec2 size(std::fabs(c->size.x * s.x), std::fabs(c->size.y * s.y));
        const float top = cam->worldToScreenPoint(centre + eng::Vec3(0, 0.5f * size.y, 0)).y;
        out.push_back({&o, at, centre, size, std::fabs(top - p.y) * 2});
    }
    return out;
}

const MenuKeyFocus::Candidate* MenuKeyFocus::first(const std::vector<Candidate>& all) const {
    for (auto it = left_.rbegin(); it != left_.rend(); ++it)
        for (const Candidate& c : all)
            if (c.object == it->get()) return &c;
    for (const std::string& name : firstButtons)
        for (const Candidate& c : all)
            if (c.object->name() == name) return &c;
    // Reading order: the highest row first (centres within half a height share a row), then the leftmost.
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (!best) {
            best = &c;
            continue;
        }
        const float dy = c.point.y - best->point.y;
        const float rowPixels = 0.5f * std::max(c.height, best->height);
        if (dy > rowPixels || (std::fabs(dy) <= rowPixels && c.point.x < best->point.x)) best = &c;
    }
    return best;
}

void MenuKeyFocus::focus(eng::GameObject* object) { focused_ = eng::Ref<eng::GameObject>(object); }

void MenuKeyFocus::place(const std::vector<Candidate>& all) {
    const Candidate* target = nullptr;
    if (shown_)
        for (const Candidate& c : all)
            if (c.object == focused_.get()) target = &c;
    // Just behind the button (the camera looks along +z), a margin wider all round.
    auto fit = [target](eng::GameObject* plate, float rim, float behind) {
        if (!plate) return;
        if (!target) {
            if (plate->activeSelf()) plate->setActive(false);
            return;
        }
        plate->transform().setPosition(target->centre + eng::Vec3(0, 0, behind));
        plate->transform().setRotation(target->object->transform().rotation());
        plate->transform().setLocalScale(eng::Vec3(target->size.x + 2 * rim, target->size.y + 2 * rim, 1));
        if (!plate->activeSelf()) plate->setActive(true);
    };
    fit(outline.get(), margin, 0.06f);
    fit(gap.get(), gapMargin, 0.035f);
}

eng::GameObject* MenuKeyFocus::move(int x, int y) {
    shown_ = true;
    const std::vector<Candidate> all = candidates();
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (c.object == focused_.get()) current = &c;
    if (!current) {
        const Candidate* start = first(all);
        focus(start ? start->object : nullptr);
        picked_ = true;
        return focused_.get();
    }
    picked_ = false;
    std::vector<eng::Vec2> points;
    points.reserve(all.size());
    for (const Candidate& c : all) points.push_back(c.point);
    const auto from = static_cast<std::size_t>(current - all.data());
    const int best = eng::FocusNavigator::nearestInDirection(points, from, x, y);
    focus(best >= 0 ? all[static_cast<std::size_t>(best)].object : current->object);
    return focused_.get();
}

bool MenuKeyFocus::tap(const Candidate& c) {
    if (tapping_ > 0) return false;
    // The input applies one change of the button a frame: pressed on the next, released on the one after.
    eng::Input& in = engine().input();
    in.queuePointerButton(true, c.point);
    in.queuePointerButton(false, c.point);
    tapping_ = 3;
    return true;
}

bool MenuKeyFocus::press() {
    eng::GameObject* target = focused_.get();
    if (!target) return false;
    for (const Candidate& c : candidates())
        if (c.object == target) return tap(c);
    return false;
}

void MenuKeyFocus::onEnable() {
    if (gamepadBIsBack) engine().input().setGamepadBIsBack(true);
    shown_ = arrows && focusAtOnce;
}

void MenuKeyFocus::onDisable() {
    if (gamepadBIsBack) engine().input().setGamepadBIsBack(false);
    focused_ = eng::Ref<eng::GameObject>();
    left_.clear();
    shown_ = false;
    picked_ = false;
    tapping_ = 0;
    place({});
}

void MenuKeyFocus::onUpdate() {
    eng::Input& in = engine().input();
    if (gamepadBIsBack) in.setGamepadBIsBack(true);
    if (tapping_ > 0) {
        // Our press lands on the next frame, its release on the one after.
        tapping_ = in.pointerUp() ? 0 : tapping_ - 1;
    } else if (in.pointerDown() || in.touchCount() > 0) {
        shown_ = false;  // a pointer user sees no focus
    }
    if (!backButtons.empty() && (in.backKeyDown() || (backKey != eng::Key::Unknown && in.getKeyDown(backKey)))) {
        const std::vector<Candidate> all = candidates();
        const Candidate* target = nullptr;
        for (const std::string& name : backButtons)
            for (const Candidate& c : all)
                if (!target && c.object->name() == name) target = &c;
        if (target) tap(*target);
    }
    if (!arrows) return;
    // The pad's A and B also hold Up and Down; their presses are not moves.
    const bool padButton = in.getKeyDown(eng::Key::GamepadA) || in.getKeyDown(eng::Key::GamepadB);
    int x = 0, y = 0;
    if (in.getKeyDown(eng::Key::Left) || in.getKeyDown(eng::Key::GamepadLeft)) x = -1;
    if (in.getKeyDown(eng::Key::Right) || in.getKeyDown(eng::Key::GamepadRight)) x = 1;
    if ((in.getKeyDown(eng::Key::Up) && !padButton) || in.getKeyDown(eng::Key::GamepadUp)) y = 1;
    if ((in.getKeyDown(eng::Key::Down) && !padButton) || in.getKeyDown(eng::Key::GamepadDown)) y = -1;
    if (x != 0 || y != 0) move(x, y);

    std::vector<Candidate> all = candidates();
    if (focused_) {
        // The focus moves on when its button goes (its screen hidden or covered),
        // remembering it for when that screen comes back.
        bool reachable = false;
        for (const Candidate& c : all)
            if (c.object == focused_.get()) reachable = true;
        if (!reachable) {
            left_.erase(std::remove_if(left_.begin(), left_.end(),
                                       [this](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == focused_.get(); }),
                        left_.end());
            left_.push_back(focused_);
            if (left_.size() > kRemembered) left_.erase(left_.begin());
            focused_ = eng::Ref<eng::GameObject>();
        }
    }
    if (shown_ && (!focused_ || picked_)) {
        // A focus the player has not moved yet follows the screen as it comes
        // in, so a button sliding onto the screen still takes it.
        const Candidate* start = first(all);
        focus(start ? start->object : nullptr);
        picked_ = true;
    }
    if (in.getKeyDown(eng::Key::Enter) || in.getKeyDown(eng::Key::GamepadA) ||
        (pressKey != eng::Key::Unknown && in.getKeyDown(pressKey))) {
        if (!shown_ || !focused_) move(0, 0);
        else press();
    }
}

// After the tweens, so the outline keeps up with a button sliding in.
void MenuKeyFocus::onLateUpdate() {
    if (arrows) place(candidates());
}
