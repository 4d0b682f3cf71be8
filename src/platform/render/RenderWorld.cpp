/*
 * Answers which render components are enabled and tells objects when the cameras start or stop
 * seeing them. Each query asks the engine afresh, so component lists are not kept between calls.
 * The frame update first records trails and moves particles, then tests the renderers of listening
 * objects against the camera views and calls hooks where the answer changed. A pass number stamped
 * on those renderers tells whether their stored visibility is current. Drawing and screen capture
 * are handed to the attached backend.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

namespace eng {

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {}
RenderWorld::~RenderWorld() = default;

template <class T>
std::vector<T*> RenderWorld::enabledOfType() const {
    std::vector<T*> out = engine_.findObjectsOfType<T>();
    out.erase(std::remove_if(out.begin(), out.end(), [](T* c) { return !c->enabled(); }), out.end());
    return out;
}

// The first enabled camera with the tag wins, in the engine's order; null when there is none.
Camera* RenderWorld::mainCamera() const {
    for (Camera* c : enabledOfType<Camera>())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> RenderWorld::cameras() const {
    std::vector<Camera*> out = enabledOfType<Camera>();
    // Cameras of equal depth keep the engine's order, because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::vector<Renderer*> RenderWorld::renderers() const { return enabledOfType<Renderer>(); }
std::vector<MeshRenderer*> RenderWorld::meshRenderers() const { return enabledOfType<MeshRenderer>(); }
std::vector<BlobShadow*> RenderWorld::blobShadows() const { return enabledOfType<BlobShadow>(); }
std::vector<TextMesh*> RenderWorld::textMeshes() const { return enabledOfType<TextMesh>(); }
std::vector<TrailRenderer*> RenderWorld::trailRenderers() const { return enabledOfType<TrailRenderer>(); }
std::vector<ParticleEmitter*> RenderWorld::particleEmitters() const { return enabledOfType<ParticleEmitter>(); }
std::vector<Light*> RenderWorld::lights() const { return enabledOfType<Light>(); }

void RenderWorld::report(GameObject& object, bool visible) {
    // Hooks may add, disable or destroy components and objects: call through
    // handles taken before the first call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components())
        if (c->alive()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Tested before each call, since an earlier hook may have destroyed this component or
        // switched it off.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (visible)
            c->onBecameVisible();
        else
            c->onBecameInvisible();
    }
}

std::vector<RenderWorld::View> RenderWorld::views() const {
    std::vector<View> out;
    // A camera whose viewport has no area adds no view, so it can't make anything visible.
    for (Camera* c : cameras())
        if (!c->pixelRect().empty()) out.push_back({c->frustum(), c->cullingMask});
    return out;
}

// One view that includes the layer and meets the bounds is enough. An inactive renderer, one
// without bounds or one on a layer outside 0 to 31 is unseen whatever the views.
bool RenderWorld::seen(const Renderer& r, const std::vector<View>& views) {
    if (!r.isActiveAndEnabled() || r.layer < 0 || r.layer > 31) return false;
    const std::optional<Bounds> b = r.worldBounds();
    if (!b) return false;
    for (const View& v : views)
        if ((v.mask >> r.layer) & 1u && v.frustum.intersects(*b)) return true;
    return false;
}

bool RenderWorld::isVisible(const Renderer& r) const {
    // A matching stamp means the latest update watched this renderer, so the stored answer agrees
    // with the hooks.
    if (r.watchedPass_ == pass_) return r.visible_;
    // Nobody listens on its object: what the cameras see now.
    return seen(r, views());
}

void RenderWorld::updateVisibility() {
    // Positions are final for this frame: record trails and move particles first.
    const double now = engine_.time().time();
    const float dt = engine_.time().deltaTime();
    for (TrailRenderer* t : trailRenderers()) t->sample(now);
    for (ParticleEmitter* p : particleEmitters()) p->advance(dt);

    const std::vector<Component*>& listeners = engine_.visibilityListeners();
    if (listeners.empty() && visible_.empty()) {
        // Nothing is watched and nobody listens: no camera need be asked.
        ++pass_;
        // Remembers which renderers exist by now, so that one whose object gains a listener later
        // starts from the current view instead of counting as new.
        createdBefore_ = engine_.nextCreationIndex();
        return;
    }
    const std::vector<View> v = views();
    // Without a view the pass number and the stored states stay as they were, and no hook is
    // called.
    if (v.empty()) return;
    // The old number is needed below to tell whether a renderer was watched at the pass before.
    const std::uint64_t previous = pass_++;

    // The renderers whose object has a listener, in creation order. One that
    // was not watched at the previous pass but existed then starts from what
    // the cameras see now, unreported; a new one starts invisible.
    std::vector<const GameObject*> objects;
    std::vector<Renderer*> watched;
    for (Component* l : listeners) {
        const GameObject& o = l->gameObject();
        // An object with several listeners is taken once, or its renderers would enter the list
        // repeatedly.
        if (!o.alive() || std::find(objects.begin(), objects.end(), &o) != objects.end()) continue;
        objects.push_back(&o);
        for (const auto& c : o.components()) {
            if (!c->alive()) continue;
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r) continue;
            // With createdBefore_ at 40, an unwatched renderer with index 39 starts from the
            // current view, while one with index 40 counts as new.
            if (r->watchedPass_ != previous && r->creationIndex() < createdBefore_) r->visible_ = seen(*r, v);
            r->watchedPass_ = pass_;
            if (Engine::lookupVisible(r)) watched.push_back(r);
        }
    }
    createdBefore_ = engine_.nextCreationIndex();
    std::sort(watched.begin(), watched.end(),
              [](const Renderer* a, const Renderer* b) { return a->creationIndex() < b->creationIndex(); });

    // The hooks called in the loop can destroy renderers further down the list, so it walks
    // handles instead of raw pointers.
    std::vector<Ref<Renderer>> snapshot(watched.begin(), watched.end());
    std::vector<Ref<Renderer>> nowVisible;
    for (const Ref<Renderer>& ref : snapshot) {
        Renderer* r = ref.get();
        if (!r) continue;  // destroyed by an earlier hook of this pass
        // Marks the renderer as handled, so the loop over the previously visible ones skips it.
        r->pass_ = pass_;
        const bool visible = seen(*r, v);
        if (visible) nowVisible.push_back(ref);
        if (visible == r->visible_) continue;
        // Stored before the hooks run, so a hook that asks isVisible already gets the new answer.
        r->visible_ = visible;
        report(r->gameObject(), visible);
    }
    // Visible last pass but now on an inactive object: no longer seen.
    for (const Ref<Renderer>& ref : visible_) {
        Renderer* r = ref.get();
        if (!r || r->pass_ == pass_ || !r->visible_) continue;
        r->visible_ = false;
        report(r->gameObject(), false);
    }
    visible_.clear();
    // Later hooks may have destroyed a renderer found visible above, so each handle is tested
    // again before it is kept for the next pass.
    for (const Ref<Renderer>& ref : nowVisible)
        if (ref && ref->visible_) visible_.push_back(ref);
}

void RenderWorld::draw() {
    if (backend_) backend_->render(*this);
}

bool RenderWorld::captureScreenshot(const std::string& path, int superSize) {
    // Zero and negative factors count as 1, the plain screen size.
    if (superSize < 1) superSize = 1;
    if (!backend_ || !backend_->supportsCapture()) {
        engine_.log().error("Screen capture is not available without a renderer; \"" + path + "\" not written");
        return false;
    }
    return backend_->captureScreenshot(path, superSize);
}

}  // namespace eng
