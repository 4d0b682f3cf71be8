/*
 * Walks the canvases in draw order, carrying layout, alpha and raycast state down the tree, and
 * bases drawing, hit tests and lookups on that walk. presses_ holds the open presses by pointer
 * id: processInput() turns touches or the pointer into down, drag, up and click calls, while
 * tap(), press() and release() send such calls from script under ids of their own. Apart from
 * this, guiPass() replays the frame's pointer events to the onGui hooks, whose drawing calls fill
 * commands_. Callbacks may destroy objects, so targets are held by Ref and tested again between
 * calls.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace eng {

namespace {

// Components of an object as weak handles: a callback may add or destroy some.
std::vector<Ref<Component>> componentsOf(const GameObject& object) {
    std::vector<Ref<Component>> out;
    for (const auto& c : object.components())
        if (c->alive()) out.emplace_back(c.get());
    return out;
}

// Carries a control or a press handler, so it can be the receiver of a press.
bool isHandler(const GameObject& object) {
    // A control that is not interactable still counts here: it takes the press and does nothing,
    // instead of letting it through to what lies beneath.
    for (const auto& c : object.components()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        // PointerHandler does not derive from Component, so this is a cast across to a sibling
        // base, which only dynamic_cast can do.
        if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const PointerHandler*>(c.get())) return true;
    }
    return false;
}

// A press on it would do something: a handler, or a control that is interactable.
bool acts(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        // A press handler has no interactable flag to ask, so being active and enabled is enough.
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->isInteractable()) return true;
    }
    return false;
}

// Takes presses under its rect (and keeps them from what lies beneath).
bool isRaycastTarget(const GameObject& object) {
    if (isHandler(object)) return true;
    for (const Image* image : object.getComponents<Image>())
        if (image->isActiveAndEnabled() && image->raycastTarget()) return true;
    return false;
}

}  // namespace

Ui::Ui(Engine& engine) : engine_(engine) {}

Ui::~Ui() = default;

// ---------------------------------------------------------------- walks

std::vector<Canvas*> Ui::canvases() {
    std::vector<Canvas*> out;
    // Nested canvases are left out because the walk reaches them through their root; listing them
    // would visit their objects twice.
    for (Canvas* c : engine_.findObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    // The stable sort keeps canvases of equal order in the order they were found, so ties do not
    // flip.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

void Ui::walk(const Visitor& visit) {
    for (Canvas* canvas : canvases()) {
        WalkState root;
        root.layout = canvas->screenLayout();
        root.sortOrder = canvas->sortOrder();
        walkNode(canvas->gameObject(), root, true, visit);
    }
}

// Visits a parent before its children and siblings in order, so a later visit lies on top of an
// earlier one. The other methods rely on this for draw order and for finding the topmost target.
void Ui::walkNode(GameObject& object, const WalkState& parent, bool root, const Visitor& visit) {
    // The object's own flag is enough, as an inactive parent has already ended the walk above it.
    if (!object.alive() || !object.activeSelf()) return;
    // Each node works on its own copy, so a group here affects its descendants but not its
    // siblings.
    WalkState state = parent;
    if (!root) {
        // A disabled canvas inside another hides its part of the tree.
        if (const Canvas* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;
        // The root is left out because screenLayout() has already given its layout.
        if (const auto* rt = object.getComponent<RectTransform>()) state.layout = rt->layoutIn(parent.layout);
    }
    for (const CanvasGroup* g : object.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        state.alpha *= g->alpha();
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
    }
    visit(object, state);
    for (const auto& child : object.children())
        if (child) walkNode(*child, state, false, visit);
}

// Works in two steps: the walk finds the topmost target at the point, then the climb finds the
// object that handles presses for it.
GameObject* Ui::receiverAt(Vec2 screenPosition) {
    GameObject* hit = nullptr;
    // Draw order: the last target containing the point is the topmost.
    walk([&](GameObject& o, const WalkState& s) {
        if (s.blocksRaycasts && s.layout.rect.contains(screenPosition) && isRaycastTarget(o)) hit = &o;
    });
    // A press on a part of a control (an icon, a label's backdrop) belongs to the control.
    for (GameObject* o = hit; o; o = o->parent()) {
        if (isHandler(*o)) return o;
        // The root canvas has itself been tested by now; objects above it do not take its presses.
        if (const Canvas* c = o->getComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    // The topmost target belongs to no control, so the press is swallowed; the targets beneath it
    // are not tried.
    return nullptr;
}

// Takes the first match in draw order and writes *rect only when it finds one. Being covered or
// off the screen does not matter here, unlike in reachableReceivers().
GameObject* Ui::findReceiver(const std::string& name, Rect* rect) {
    GameObject* found = nullptr;
    walk([&](GameObject& o, const WalkState& s) {
        // The walk cannot be stopped early, so later visits return at once when something has been
        // found.
        if (found || o.name() != name || !s.blocksRaycasts || !acts(o)) return;
        found = &o;
        *rect = s.layout.rect;
    });
    return found;
}

// Gathers the full list before calling fn, because the focus outline needs the highest sort order
// among the items and must come last.
void Ui::forEachDrawable(const std::function<void(const UiDrawItem&)>& fn) {
    std::vector<UiDrawItem> items;
    walk([&](GameObject& o, const WalkState& s) {
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !c->alive() || !g->isActiveAndEnabled()) continue;
            UiDrawItem item;
            item.object = &o;
            item.rect = s.layout.rect;
            item.color = g->color();
            item.color.a *= s.alpha;
            item.sortOrder = s.sortOrder;
            // Tested after the groups' alpha is multiplied in, so whatever a group has faded out
            // entirely is dropped as well.
            if (item.color.a <= 0) continue;
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                item.kind = UiDrawItem::Kind::Image;
                item.sprite = image->sprite();
                item.fillAmount = image->fillAmount();
                item.fillMethod = image->fillMethod();
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                if (text->text().empty()) continue;
                item.kind = UiDrawItem::Kind::Text;
                item.text = text->text();
                // Font sizes are in layout units: 14 at a vertical scale of 2 becomes 28 pixels.
                item.fontSize = static_cast<float>(text->fontSize()) * s.layout.scale.y;
                item.alignment = text->alignment();
                item.bold = text->bold();
                if (text->outline().a > 0) {
                    item.outline = text->outline();
                    // item.color.a already includes the groups, so the outline fades with both: an
                    // outline of 0.5 on text of 0.8 in a group of 0.5 comes to 0.2.
                    item.outline.a *= item.color.a;
                }
            } else {
                continue;
            }
            items.push_back(std::move(item));
        }
    });
    // The focus outline: four bars around the focused element, after everything else.
    if (GameObject* focused = focus_.get(); focused && focused->activeInHierarchy()) {
        Rect rect;
        // Stays false when no enabled root canvas leads to the focused object; no outline is drawn
        // then.
        bool seen = false;
        walk([&](GameObject& o, const WalkState& st) {
            if (&o == focused) {
                rect = st.layout.rect;
                seen = true;
            }
        });
        if (seen && !rect.empty()) {
            int top = 0;
            // Sharing the highest order and coming last in the list puts the bars over the other
            // items.
            for (const UiDrawItem& item : items) top = std::max(top, item.sortOrder);
            // Six percent of the shorter side but at least 3 pixels: a 200 by 100 rect gets 6, an
            // 80 by 40 one would get 2.4 and so gets 3.
            const float t = std::max(3.0f, std::min(rect.width, rect.height) * 0.06f);
            // The bars lie just outside the rect. The first two reach t beyond both ends to fill
            // the corners, and the side bars keep to the rect's height, so a translucent colour is
            // not doubled where they meet.
            const Rect bars[] = {Rect(rect.x - t, rect.y - t, rect.width + 2 * t, t),
                                 Rect(rect.x - t, rect.yMax(), rect.width + 2 * t, t),
                                 Rect(rect.x - t, rect.y, t, rect.height), Rect(rect.xMax(), rect.y, t, rect.height)};
            for (const Rect& bar : bars) {
                UiDrawItem item;
                item.kind = UiDrawItem::Kind::Image;
                item.object = focused;
                item.rect = bar;
                item.color = focusColor_;
                item.sortOrder = top;
                items.push_back(std::move(item));
            }
        }
    }
    for (const UiDrawItem& item : items) fn(item);
}

// ---------------------------------------------------------------- presses

void Ui::processInput() {
    // Done first, so that the input below finds no press whose receiver was already gone before
    // this frame.
    releaseLost();
    Input& in = engine_.input();
    const int touches = in.touchCount();
    if (touches > 0) {
        // Each finger keeps its own press.
        for (int i = 0; i < touches; ++i) {
            const Touch t = in.touch(i);
            switch (t.phase) {
                case TouchPhase::Began: pressAt(t.fingerId, t.position); break;
                case TouchPhase::Moved: dragAt(t.fingerId, t.position); break;
                case TouchPhase::Stationary: break;
                case TouchPhase::Ended: releaseAt(t.fingerId, t.position, true); break;
                case TouchPhase::Canceled: releaseAt(t.fingerId, t.position, false); break;
            }
        }
        // The pointer is left alone in a frame with touches; where it mirrors the first finger,
        // handling both would press twice.
        return;
    }
    const int id = PointerEventData::mousePointerId;
    const Vec2 pos = in.pointerPosition();
    const bool down = in.pointerDown();
    const bool up = in.pointerUp();
    if (down && up) {
        // Both edges in one frame: a held press ended and a new one began, or a quick tap.
        if (presses_.count(id)) {
            releaseAt(id, pos, true);
            pressAt(id, pos);
        } else {
            pressAt(id, pos);
            releaseAt(id, pos, true);
        }
    } else if (down) {
        pressAt(id, pos);
    } else if (up) {
        releaseAt(id, pos, true);
    } else if (in.pointerHeld() && in.pointerDelta() != Vec2(0, 0)) {
        dragAt(id, pos);
    }
}

void Ui::pressAt(int pointerId, Vec2 position) {
    // A press that never saw its release ends here, without a click.
    if (presses_.count(pointerId)) releaseAt(pointerId, position, false);
    GameObject* target = receiverAt(position);
    if (!target) return;
    // Recorded before the callbacks run, so if one of them deactivates the target, the next
    // releaseLost() finds the press and sends its release.
    presses_[pointerId] = Press{Ref<GameObject>(target), position};
    sendDown(*target, PointerEventData{position, pointerId, Ref<GameObject>(target), position});
}

// Goes to the receiver that took the press, wherever the pointer is now, so a slider keeps
// following after the pointer has left its rect.
void Ui::dragAt(int pointerId, Vec2 position) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    if (GameObject* target = it->second.object.get(); target && target->activeInHierarchy())
        sendDrag(*target, position);
}

void Ui::releaseAt(int pointerId, Vec2 position, bool canClick) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    const Press press = it->second;
    // Copied and erased before any callback, since a callback may change presses_ and this press
    // must not be released twice.
    presses_.erase(it);
    GameObject* target = press.object.get();
    if (!target) return;
    const PointerEventData data{position, pointerId, press.object, press.pressPosition};
    sendUp(*target, data);
    // The release handler may have destroyed or hidden the target, so both are tested again before
    // the click.
    if (!canClick || !press.object || !target->activeInHierarchy()) return;
    // A click needs the release to land on the receiver that took the press; sliding off before
    // letting go cancels it.
    if (receiverAt(position) == target) sendClick(*target, data);
}

void Ui::releaseLost() {
    // A receiver that went away (destroyed or deactivated) loses its presses;
    // a deactivated one still hears the release so that a held control lets go.
    for (auto it = presses_.begin(); it != presses_.end();) {
        GameObject* target = it->second.object.get();
        if (target && target->activeInHierarchy()) {
            ++it;
            continue;
        }
        const Press press = it->second;
        const int id = it->first;
        it = presses_.erase(it);
        // No pointer position belongs to this release, so it reports where the press began. No
        // click follows.
        if (target) sendUp(*target, PointerEventData{press.pressPosition, id, press.object, press.pressPosition});
    }
}

void Ui::sendDown(GameObject& target, const PointerEventData& data) {
    Ref<GameObject> alive(target);
    // Runs over a snapshot, so components that a handler adds do not hear this press, and those it
    // destroys come back as null from their Ref.
    for (const Ref<Component>& r : componentsOf(target)) {
        if (!alive) return;
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) h->onPointerDown(data);
        if (auto* s = dynamic_cast<Slider*>(c); s && r) s->pointerAt(data.position);
    }
}

// Only sliders follow a drag; PointerHandler has no call for it.
void Ui::sendDrag(GameObject& target, Vec2 position) {
    for (const Ref<Component>& r : componentsOf(target))
        if (auto* s = dynamic_cast<Slider*>(r.get()); s && s->isActiveAndEnabled()) s->pointerAt(position);
}

void Ui::sendUp(GameObject& target, const PointerEventData& data) {
    Ref<GameObject> alive(target);
    for (const Ref<Component>& r : componentsOf(target)) {
        if (!alive) return;
        Component* c = r.get();
        // Enabled is enough: an element hidden while held still hears its release.
        if (!c || !c->enabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) h->onPointerUp(data);
    }
}

void Ui::sendClick(GameObject& target, const PointerEventData& data) {
    Ref<GameObject> alive(target);
    for (const Ref<Component>& r : componentsOf(target)) {
        if (!alive) return;
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) h->onPointerClick(data);
        // The handler may have destroyed its own component, so r is asked before c is used again.
        if (!r) continue;
        if (auto* b = dynamic_cast<Button*>(c)) b->click();
        else if (auto* t = dynamic_cast<Toggle*>(c)) t->click();
    }
}

// Sends a whole press to the rect's centre at once, without entering it in presses_. Since it
// looks up by findReceiver(), it can reach a receiver that is covered or off the screen.
bool Ui::tap(const std::string& objectName) {
    Rect rect;
    GameObject* target = findReceiver(objectName, &rect);
    if (!target) {
        engine_.log().error("No active interface receiver named \"" + clipped(objectName) + "\" to tap");
        return false;
    }
    const Ref<GameObject> ref(target);
    // The counter runs downward, giving each scripted press an id of its own.
    const PointerEventData data{rect.center(), nextScriptPointer_--, ref, rect.center()};
    sendDown(*target, data);
    if (ref) sendUp(*target, data);
    if (ref && target->activeInHierarchy()) sendClick(*target, data);
    return true;
}

// Matches by identity, so it hits the right object even when several share a name. It returns
// false without logging when the receiver cannot be pressed.
bool Ui::tap(GameObject& receiver) {
    Rect rect;
    GameObject* target = nullptr;
    walk([&](GameObject& o, const WalkState& st) {
        if (target || &o != &receiver || !st.blocksRaycasts || !acts(o)) return;
        target = &o;
        rect = st.layout.rect;
    });
    if (!target) return false;
    const Ref<GameObject> ref(target);
    const PointerEventData data{rect.center(), nextScriptPointer_--, ref, rect.center()};
    sendDown(*target, data);
    if (ref) sendUp(*target, data);
    if (ref && target->activeInHierarchy()) sendClick(*target, data);
    return true;
}

// First collects whatever would act on a press, then hit-tests each one. Every hit test is a full
// walk, so the cost grows with the number of receivers times the size of the tree.
std::vector<Ui::Reachable> Ui::reachableReceivers() {
    std::vector<Reachable> found;
    walk([&](GameObject& o, const WalkState& st) {
        if (st.blocksRaycasts && acts(o) && !st.layout.rect.empty()) found.push_back({&o, st.layout.rect});
    });
    // On the screen (a panel slid off it is out of reach) and not covered.
    const Rect screen(0, 0, static_cast<float>(engine_.app().screenWidth()),
                      static_cast<float>(engine_.app().screenHeight()));
    std::vector<Reachable> out;
    // Only the centre is judged: a receiver with a covered edge stays reachable, one with a
    // covered centre does not.
    for (const Reachable& r : found)
        if (screen.contains(r.rect.center()) && receiverAt(r.rect.center()) == r.object) out.push_back(r);
    return out;
}

// Only stores the choice; forEachDrawable() draws the outline the next time it runs.
void Ui::setFocusHighlight(GameObject* object, Color color) {
    focus_ = Ref<GameObject>(object);
    focusColor_ = color;
}

// Leaves the press open in presses_ until release() ends it, or releaseLost() does when the
// receiver goes away.
bool Ui::press(const std::string& objectName) {
    Rect rect;
    GameObject* target = findReceiver(objectName, &rect);
    if (!target) {
        engine_.log().error("No active interface receiver named \"" + clipped(objectName) + "\" to press");
        return false;
    }
    const int id = nextScriptPointer_--;
    presses_[id] = Press{Ref<GameObject>(target), rect.center()};
    sendDown(*target, PointerEventData{rect.center(), id, Ref<GameObject>(target), rect.center()});
    return true;
}

bool Ui::release(const std::string& objectName) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
        GameObject* target = it->second.object.get();
        // Ids above scriptPointerBase belong to real pointers, whose presses are not for a script
        // to end.
        if (it->first > scriptPointerBase || !target || target->name() != objectName) continue;
        const Press press = it->second;
        // Built before the erase, because it reads the id through the iterator.
        const PointerEventData data{press.pressPosition, it->first, press.object, press.pressPosition};
        presses_.erase(it);
        sendUp(*target, data);
        // No hit test here, unlike releaseAt(): a scripted release clicks even if something has
        // since covered the receiver.
        if (press.object && target->activeInHierarchy()) sendClick(*target, data);
        return true;
    }
    engine_.log().error("No scripted press on \"" + clipped(objectName) + "\" to release");
    return false;
}

// ---------------------------------------------------------------- immediate mode

void Ui::guiPass() {
    // Cleared before the early return, so drawings do not linger once the last hook is gone.
    commands_.clear();
    if (!engine_.anyWithHook(HookGui)) return;  // nobody draws or listens
    Input& in = engine_.input();
    const float height = static_cast<float>(engine_.app().screenHeight());
    const Vec2 p = in.pointerPosition();

    // Replay the pointer's changes of this frame: a move counts as a drag
    // only while the button is held. One event of each kind, in the order
    // down, drag, up, then the repaint.
    bool held = in.pointerUp() || (in.pointerHeld() && !in.pointerDown());
    bool sawDown = false, sawDrag = false, sawUp = false;
    Vec2 downAt = p, dragAt = p, upAt = p, dragDelta{0, 0};
    for (const PointerEvent& e : in.pointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Down: held = true; sawDown = true; downAt = e.position; break;
            case PointerEvent::Type::Move:
                // Moves merge into one drag with the last position and the summed movement: steps
                // of 3 and 4 pixels arrive as one of 7.
                if (held) { sawDrag = true; dragAt = e.position; dragDelta += e.delta; }
                break;
            case PointerEvent::Type::Up: held = false; sawUp = true; upAt = e.position; break;
        }
    }
    // Flips y to the top-left origin: on a screen 600 high, 100 from the bottom becomes 500 from
    // the top. Movements have no origin, so the drag's delta only changes sign.
    const auto gui = [height](Vec2 v) { return Vec2(v.x, height - v.y); };
    std::vector<GuiEvent> events;
    if (sawDown) events.push_back({GuiEvent::MouseDown, gui(downAt), {0, 0}, false});
    if (sawDrag) events.push_back({GuiEvent::MouseDrag, gui(dragAt), {dragDelta.x, -dragDelta.y}, false});
    if (sawUp) events.push_back({GuiEvent::MouseUp, gui(upAt), {0, 0}, false});
    // Comes last, so the drawing shows what the pointer handlers changed in this frame.
    events.push_back({GuiEvent::Repaint, gui(p), {0, 0}, false});
    for (GuiEvent& e : events) deliver(e);
}

// Opens the window in which drawing calls are valid: inGui_ lets them pass, and guiType_ tells
// them whether this is the repaint.
void Ui::deliver(GuiEvent& event) {
    inGui_ = true;
    guiType_ = event.type;
    resetGroups();
    engine_.forEachWithHook(HookGui, [&](Component& c) {
        // A used pointer event stops; the repaint reaches everyone.
        if (event.used && event.isMouse()) return;
        // Drops groups the previous component left open, which would otherwise shift and clip this
        // one's drawing.
        if (groups_.size() != 1) resetGroups();
        c.onGui(event);
        if (groups_.size() > 1)
            engine_.log().error("\"" + c.gameObject().name() + "\" left " + std::to_string(groups_.size() - 1) +
                                " interface group(s) open in onGui");
    });
    resetGroups();
    inGui_ = false;
}

void Ui::resetGroups() {
    const AppServices& app = engine_.app();
    // The base group covers the whole screen with no offset. It stays in place throughout the
    // pass, so the drawing calls can use groups_.back() without a check.
    groups_.assign(1, GuiGroup{{0, 0}, Rect(0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()))});
}

bool Ui::checkDrawing(const char* what) {
    if (inGui_) return true;
    engine_.log().error(std::string("Ui::") + what + " is only valid inside onGui");
    return false;
}

void Ui::beginGroup(const Rect& rect) {
    if (!checkDrawing("beginGroup")) return;
    const GuiGroup& top = groups_.back();
    // Offsets add up: a group at (10, 10) inside one at (100, 50) is placed at (110, 60).
    const Rect placed{top.offset.x + rect.x, top.offset.y + rect.y, rect.width, rect.height};
    // The clip is cut to the parent's, so a nested group cannot show outside the one around it.
    // The push may move the storage, so top must not be used after it.
    groups_.push_back(GuiGroup{placed.position(), top.clip.intersect(placed)});
}

void Ui::endGroup() {
    if (!checkDrawing("endGroup")) return;
    // The base group is not the caller's to close.
    if (groups_.size() <= 1) {
        engine_.log().error("Ui::endGroup without a matching beginGroup");
        return;
    }
    groups_.pop_back();
}

void Ui::drawTexture(const Rect& rect, const std::string& texture, float rotationDegrees, Color tint) {
    // onGui also runs for pointer events; recording only on the repaint keeps a frame's drawing
    // from being stored several times.
    if (!checkDrawing("drawTexture") || guiType_ != GuiEvent::Repaint) return;
    const GuiGroup& top = groups_.back();
    GuiCommand cmd;
    cmd.kind = GuiCommand::Kind::Texture;
    cmd.rect = {top.offset.x + rect.x, top.offset.y + rect.y, rect.width, rect.height};
    cmd.clip = top.clip;
    // Nothing of an unrotated rect would show outside its clip.
    if (rotationDegrees == 0 && cmd.rect.intersect(cmd.clip).empty()) return;
    cmd.texture = texture;
    cmd.rotationDegrees = rotationDegrees;
    cmd.color = tint;
    commands_.push_back(std::move(cmd));
}

void Ui::label(const Rect& rect, const std::string& text, Color color) {
    if (!checkDrawing("label") || guiType_ != GuiEvent::Repaint) return;
    const GuiGroup& top = groups_.back();
    GuiCommand cmd;
    cmd.kind = GuiCommand::Kind::Label;
    cmd.rect = {top.offset.x + rect.x, top.offset.y + rect.y, rect.width, rect.height};
    cmd.clip = top.clip;
    // Labels have no rotation, so one whose rect misses the clip can be dropped without further
    // checks.
    if (cmd.rect.intersect(cmd.clip).empty()) return;
    cmd.text = text;
    cmd.color = color;
    commands_.push_back(std::move(cmd));
}

} // namespace eng
