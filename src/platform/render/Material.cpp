/*
 * Stores a material's settings in maps keyed by property name and answers lookups without adding
 * entries, so reading an unset property leaves the material unchanged.
 */
#include "platform/render/Material.h"

#include <utility>

namespace eng {

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {
    // The main colour counts as set from the start, so hasProperty() is true for it and colors()
    // lists it.
    colors_[colorProperty] = Color::white();
}

Color Material::getColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

float Material::getFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::hasProperty(const std::string& property) const {
    // An offset or scale alone does not make a property count as present.
    return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

std::string Material::texture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

Vec2 Material::textureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2(0, 0) : it->second;
}

Vec2 Material::textureScale(const std::string& property) const {
    auto it = scales_.find(property);
    return it == scales_.end() ? Vec2(1, 1) : it->second;
}

// The maps hold values, so the member-wise copy shares nothing with the source; queue and keywords
// come along too.
std::shared_ptr<Material> Material::clone() const { return std::make_shared<Material>(*this); }

}  // namespace eng
