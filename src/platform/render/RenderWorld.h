#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSettings.h"

namespace eng {

class Engine;
class GameObject;
class Camera;
class Renderer;
class MeshRenderer;
class TextMesh;
class TrailRenderer;
class ParticleEmitter;
class Light;
class BlobShadow;
class RenderBackend;

// The render model of the world: cameras, renderers, lights and settings, the
// per-frame visibility pass and the hand-off to a drawing backend. Works the
// same with no backend (headless), so visibility-driven behaviour runs in tests.
class RenderWorld {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    Engine& engine() const { return engine_; }

    // Frame step 7. Advances trails and particles, then computes the
    // visibility of the renderers whose object has a component overriding
    // onBecameVisible or onBecameInvisible (the others are answered when asked,
    // see isVisible): an enabled renderer on an active object is visible when
    // its world box meets the frustum of an enabled camera (on an active
    // object, with a culling mask that takes the renderer's layer). A change
    // calls onBecameVisible / onBecameInvisible on every live, active and
    // enabled component of the renderer's object. Every renderer starts
    // invisible; disabling or hiding a visible one makes it invisible. With no
    // camera, no renderer changes state. A renderer that was not watched at the
    // previous pass but existed then (its object gained its first listener
    // since) starts from what the cameras see, unreported; a new one starts
    // invisible.
    void updateVisibility();
    // As of the last pass for a renderer watched there; for any other, whether
    // a camera sees it now (false before the first pass with a camera).
    bool isVisible(const Renderer& renderer) const;
    // Hands the frame to the attached backend, if any.
    void draw();

    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    // The first enabled camera (in creation order) on an active object tagged
    // "MainCamera"; nullptr when there is none.
    Camera* mainCamera() const;
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    std::vector<Camera*> cameras() const;
    // Enabled renderers on active objects, in creation order.
    std::vector<Renderer*> renderers() const;
    std::vector<MeshRenderer*> meshRenderers() const;
    std::vector<TextMesh*> textMeshes() const;
    std::vector<TrailRenderer*> trailRenderers() const;
    std::vector<ParticleEmitter*> particleEmitters() const;
    std::vector<Light*> lights() const;
    std::vector<BlobShadow*> blobShadows() const;

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // Writes the screen to an image file at superSize times its size (at least 1)
    // through the backend; without a backend that can capture, logs an error
    // and returns false.
    bool captureScreenshot(const std::string& path, int superSize = 1);

private:
    struct View {
        Frustum frustum;
        std::uint32_t mask;
    };
    template <class T>
    std::vector<T*> enabledOfType() const;
    static void report(GameObject& object, bool visible);
    std::vector<View> views() const;
    static bool seen(const Renderer& r, const std::vector<View>& views);

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    RenderSettings settings_;
    std::vector<Ref<Renderer>> visible_;  // visible after the last pass
    std::uint64_t pass_ = 0;          // passes run with a camera or with nothing to watch
    std::uint64_t createdBefore_ = 0;  // the engine's next creation index at the last pass
};

}  // namespace eng
