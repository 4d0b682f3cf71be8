/*
 * Keeps materials by name and meshes by key, so repeated requests share one object.
 */
#include "content/ContentLibrary.h"

namespace content {

// The first request for a name decides its colour and shader; later calls get that material back
// and their other arguments are ignored.
std::shared_ptr<eng::Material> ContentLibrary::material(const std::string& name, const eng::Color& color,
                                                        const std::string& shader) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    auto m = std::make_shared<eng::Material>(name, shader);
    m->setColor(color);
    materials_.emplace(name, m);
    return m;
}

std::shared_ptr<eng::Material> ContentLibrary::find(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<eng::Mesh> ContentLibrary::mesh(const std::string& key,
                                                const std::function<std::shared_ptr<eng::Mesh>()>& make) {
    // Static, so all libraries share the meshes, and a key must stand for one shape throughout the
    // program.
    static std::map<std::string, std::shared_ptr<eng::Mesh>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = make();
    cache.emplace(key, m);
    return m;
}

}  // namespace content
