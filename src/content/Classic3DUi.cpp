/*
 * Makes the plates, texts, textures and camera from which the classic screens are put together. A
 * button is an object holding the collider, with a scaled face and a caption as children, so
 * sizing the face leaves the other two alone. Everything drawn is put on one layer, the one layer
 * the camera shows. Plates of equal texture and colour share a material through the content
 * library, and the textures are registered by name, so registerTextures has to supply the names
 * that plates and stat bars refer to.
 */
#include "content/Classic3DUi.h"

#include <algorithm>
#include <cmath>

#include "classic_menus/MenuKeyFocus.h"
#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

using eng::Color;
using eng::TextureImage;
using eng::Vec2;
using eng::Vec3;

// Calls shade at pixel centres, so in a 4-wide image the first column gets u = 0.125. The colour
// starts as opaque white, and shade need write only the channels that differ.
TextureImage image(int w, int h, const std::function<void(float, float, float (&)[4])>& shade) {
    TextureImage img;
    img.width = w;
    img.height = h;
    img.repeat = false;
    img.rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c[4] = {1, 1, 1, 1};
            shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h), c);
            // Clamping comes before the cast to a byte, so values outside 0 to 1 cannot wrap; 0.62
            // becomes 158.
            for (int i = 0; i < 4; ++i)
                img.rgba[(std::size_t(y) * w + x) * 4 + i] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
        }
    return img;
}

// An even plate (the box's faces map it in pieces, so it carries no pattern):
// the colour as it is, or dimmed for the pressed look.
TextureImage buttonLook(float lift) {
    return image(4, 4, [lift](float, float, float (&c)[4]) { c[0] = c[1] = c[2] = lift; });
}

// The full bar's red climbs with v from about 0.45 to 0.75, shading it across its height; the
// empty one is a slightly see-through dark grey.
TextureImage bar(bool full) {
    return image(64, 8, [full](float, float v, float (&c)[4]) {
        if (full) {
            c[0] = 0.45f + 0.3f * v;
            c[1] = 0.85f;
            c[2] = 0.15f;
        } else {
            c[0] = c[1] = c[2] = 0.16f;
            c[3] = 0.85f;
        }
    });
}

std::shared_ptr<eng::Mesh> unitPlate() {
    return ContentLibrary::mesh("ClassicPlate", [] {
        MeshBuilder b("ClassicPlate");
        b.box(Vec3(0), Vec3(1, 1, 0.02f));
        return b.build();
    });
}

}  // namespace

void Classic3DUi::registerTextures() {
    eng::GlTextureCache::registerTexture(buttonTexture, [] { return buttonLook(1.0f); });
    eng::GlTextureCache::registerTexture(pressedTexture, [] { return buttonLook(0.62f); });
    eng::GlTextureCache::registerTexture(barEmpty, [] { return bar(false); });
    eng::GlTextureCache::registerTexture(barFull, [] { return bar(true); });
}

eng::Camera& Classic3DUi::camera(ObjectBuilder& parent, const std::string& name) {
    ObjectBuilder cam = parent.child(name).at(Vec3(0, 0, -20));
    auto& c = cam.add<eng::Camera>();
    c.orthographic = true;
    c.orthographicSize = halfHeight;
    // 5 * 16 / 9 is about 8.9 units to either side, which sets how far out a plate may be placed.
    c.minOrthographicHalfWidth = halfHeight * 16.0f / 9.0f;  // plates are laid out for 16:9; narrower views letterbox
    c.nearClip = 0.1f;
    c.farClip = 60;
    c.depth = 5;
    c.clearFlags = eng::CameraClearFlags::DepthOnly;
    // Bit 5 alone is set, so an object that is not given this layer stays invisible here.
    c.cullingMask = 1u << layer;
    return c;
}

eng::MeshRenderer& Classic3DUi::plate(ObjectBuilder& object, const Vec2& size, const Color& color, ContentLibrary& lib,
                                      const std::string& texture) {
    // The size goes on a child, since scaling the object itself would also stretch its caption and
    // collider.
    ObjectBuilder face = object.child("Face").scale(Vec3(size.x, size.y, 1));
    // The key holds texture and colour, so a change made to the material found under it shows on
    // all plates sharing it.
    const std::string key = "Classic/" + texture + "/" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                            std::to_string(color.b) + "," + std::to_string(color.a);
    std::shared_ptr<eng::Material> m = lib.find(key);
    if (!m) {
        m = lib.material(key, color, color.a < 1 ? ContentLibrary::transparent : ContentLibrary::unlit);
        m->setMainTexture(texture);
    }
    face.mesh(unitPlate(), m);
    auto* r = face->getComponent<eng::MeshRenderer>();
    r->layer = layer;
    return *r;
}

Classic3DUi::Plate Classic3DUi::button(ObjectBuilder& parent, const std::string& name, const Vec3& at, const Vec2& size,
                                       const std::string& caption, const Color& color, ContentLibrary& lib,
                                       float captionHeight) {
    Plate p{parent.child(name).at(at), nullptr, nullptr};
    p.face = &plate(p.object, size, color, lib);
    // The collider sits on the named object, not on the face, so a hit leads to the name that
    // identifies the action.
    p.object.add<eng::BoxCollider>(Vec3(0), Vec3(size.x, size.y, 0.2f));
    if (!caption.empty())
        p.caption = &text(p.object, "Caption", Vec3(0, 0, -0.05f), captionHeight, caption, Color(1, 1, 1, 1));
    return p;
}

MenuKeyFocus& Classic3DUi::keyFocus(ObjectBuilder& parent, eng::Camera& camera, ContentLibrary& lib) {
    // Both plates start hidden, one unit square and without colliders, so they cannot take a tap
    // meant for the button.
    ObjectBuilder ring = parent.child("FocusOutline").active(false);
    plate(ring, Vec2(1, 1), Color(1, 1, 1, 1), lib, "white");
    ObjectBuilder gap = parent.child("FocusGap").active(false);
    plate(gap, Vec2(1, 1), Color(0.03f, 0.04f, 0.07f), lib, "white");
    auto& keys = parent.add<MenuKeyFocus>();
    keys.uiCamera = &camera;
    keys.outline = &ring.object();
    keys.gap = &gap.object();
    return keys;
}

eng::TextMesh& Classic3DUi::text(ObjectBuilder& parent, const std::string& name, const Vec3& at, float height,
                                 const std::string& initial, const Color& color, eng::TextAnchor anchor) {
    ObjectBuilder o = parent.child(name).at(at);
    auto& t = o.add<eng::TextMesh>();
    t.text = initial;
    // Inverts the text's line height, characterSize * defaultFontSize * lineUnit, so that one line
    // comes out `height` units tall.
    t.characterSize = height / (static_cast<float>(eng::TextMesh::defaultFontSize) * eng::TextMesh::lineUnit);
    t.anchor = anchor;
    // Lines align left for the three left anchors; the rest, right anchors included, are centred.
    t.alignment = anchor == eng::TextAnchor::MiddleLeft || anchor == eng::TextAnchor::UpperLeft ||
                          anchor == eng::TextAnchor::LowerLeft
                      ? eng::TextAlignment::Left
                      : eng::TextAlignment::Center;
    t.color = color;
    t.layer = layer;
    return t;
}

}  // namespace content
