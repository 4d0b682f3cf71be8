#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Math.h"

namespace eng {

// Surface settings a renderer draws with: a shader name plus named colours,
// floats, textures (by resource name) with per-texture offset and scale, and
// keywords. Shared between renderers through shared_ptr; a renderer's
// material() hands out its own copy (see Renderer).
class Material {
public:
    // Property names the renderer reads.
    static constexpr const char* colorProperty = "_Color";
    static constexpr const char* mainTextureProperty = "_MainTex";

    explicit Material(std::string name = "Material", std::string shader = "Standard");

    std::string name;
    std::string shader;
    // Draw order among a camera's draws, lowest first; -1 takes the shader's:
    // geometry (2000) when opaque, transparent (3000) when blended. Opaque
    // draws all come before blended ones; opaque draws of one queue keep the
    // scene's order, blended ones of one queue go far to near.
    int renderQueue = -1;
    static constexpr int backgroundQueue = 1000;
    static constexpr int geometryQueue = 2000;
    static constexpr int transparentQueue = 3000;

    // The main colour ("_Color").
    Color color() const { return getColor(colorProperty, Color::white()); }
    void setColor(const Color& c) { setColor(colorProperty, c); }

    void setColor(const std::string& property, const Color& c) { colors_[property] = c; }
    Color getColor(const std::string& property, Color fallback = Color::white()) const;
    void setFloat(const std::string& property, float v) { floats_[property] = v; }
    float getFloat(const std::string& property, float fallback = 0.0f) const;
    // True when a colour, float or texture of that name has been set.
    bool hasProperty(const std::string& property) const;

    // Textures by property name; the value is a texture resource name.
    void setTexture(const std::string& property, const std::string& texture) { textures_[property] = texture; }
    std::string texture(const std::string& property) const;
    std::string mainTexture() const { return texture(mainTextureProperty); }
    void setMainTexture(const std::string& texture) { setTexture(mainTextureProperty, texture); }

    // Offset (0, 0) and scale (1, 1) until set.
    void setTextureOffset(const std::string& property, const Vec2& offset) { offsets_[property] = offset; }
    Vec2 textureOffset(const std::string& property = mainTextureProperty) const;
    // The offset's storage (made (0, 0) if unset): writing it is setTextureOffset.
    // Stays valid for the material's life; offsets are never removed.
    Vec2& textureOffsetSlot(const std::string& property) { return offsets_[property]; }
    void setTextureScale(const std::string& property, const Vec2& scale) { scales_[property] = scale; }
    Vec2 textureScale(const std::string& property = mainTextureProperty) const;

    void enableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void disableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool isKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }

    // A copy with the same name and every property; edits stay on the copy.
    std::shared_ptr<Material> clone() const;

    // For the renderer.
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::string>& textures() const { return textures_; }
    const std::set<std::string>& keywords() const { return keywords_; }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> textures_;
    std::map<std::string, Vec2> offsets_;
    std::map<std::string, Vec2> scales_;
    std::set<std::string> keywords_;
};

}  // namespace eng
