#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ClipLibrary.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

// Assets shared by every scene and template of one registration: materials by
// name (one set per engine, so a test engine never sees another's edits),
// meshes and clips (built once per process; they are never edited after
// they are made).
class ContentLibrary {
public:
    // Shader names the renderer will know.
    static constexpr const char* lit = "Standard";
    static constexpr const char* unlit = "Unlit";
    static constexpr const char* transparent = "Transparent";
    static constexpr const char* water = "Water";
    static constexpr const char* particles = "Particles";

    // The material of that name, made with `color` and `shader` on first use.
    std::shared_ptr<eng::Material> material(const std::string& name, const eng::Color& color,
                                            const std::string& shader = lit);
    // An existing material; nullptr when none of that name was made.
    std::shared_ptr<eng::Material> find(const std::string& name) const;

    // The mesh under `key`, made by `make` the first time any library asks.
    static std::shared_ptr<eng::Mesh> mesh(const std::string& key,
                                           const std::function<std::shared_ptr<eng::Mesh>()>& make);

    const ClipLibrary& clips() const { return ClipLibrary::shared(); }

    // Template paths of the catalogue's cars, in catalogue order.
    std::vector<std::string> playerCarPaths;

private:
    std::map<std::string, std::shared_ptr<eng::Material>> materials_;
};

}  // namespace content
