/*
 * Looks up templates named by data assets and builds such references from an object or a bare
 * path.
 */
#include "data/TemplateRef.h"

#include "data/DataAssetReader.h"
#include "platform/engine/Engine.h"

eng::PrefabRef TemplateRef::Get() const {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    eng::PrefabRef prefab = engine->resources().prefab(Path);
    // A differing name is only logged; the template is still returned.
    if (prefab && prefab->name != Name)
        engine->log().error("Template \"" + Path + "\" is named \"" + prefab->name + "\"; the catalogue expects \"" +
                            Name + "\"");
    return prefab;
}

TemplateRef TemplateRef::FromObject(const DataAssetReader& reader) {
    reader.allowOnly({"Path", "Name"});
    return {reader.getNonEmptyString("Path"), reader.getNonEmptyString("Name")};
}

TemplateRef TemplateRef::FromPath(std::string path) {
    // "Wheels/Sport" gives "Sport"; a path without a slash is its own name, and one ending in a
    // slash gives an empty name.
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return {std::move(path), std::move(name)};
}
