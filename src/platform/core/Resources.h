#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;
class Log;

// An object template: a named builder that fills a fresh root object.
// Instantiating it names the copy name + "(Clone)".
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

// Thrown for a data asset that cannot be read or parsed; what() names the file.
struct DataAssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The resource folder: templates, materials, clips (any registered type) by
// path, and JSON data assets under assets/resources/ by name.
class Resources {
public:
    explicit Resources(Log& log);

    // Typed registry by path.
    template <class T>
    void add(const std::string& path, std::shared_ptr<T> value) {
        items_[{std::type_index(typeid(T)), path}] = std::move(value);
    }
    // nullptr and a logged error naming the path when missing.
    template <class T>
    std::shared_ptr<T> load(const std::string& path) const {
        auto it = items_.find({std::type_index(typeid(T)), path});
        if (it == items_.end()) {
            reportMissing(path);
            return nullptr;
        }
        return std::static_pointer_cast<T>(std::const_pointer_cast<void>(it->second));
    }
    template <class T>
    bool has(const std::string& path) const {
        return items_.count({std::type_index(typeid(T)), path}) != 0;
    }
    template <class T>
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : items_)
            if (k.first == std::type_index(typeid(T))) out.push_back(k.second);
        return out;
    }

    void addPrefab(const std::string& path, std::function<void(GameObject&)> build, std::string name = "");
    PrefabRef prefab(const std::string& path) const { return load<const Prefab>(path); }

    // Data assets: <dir>/<name>.json for the first directory that has it.
    void setDataDirectories(std::vector<std::string> dirs) { dataDirs_ = std::move(dirs); }
    const std::vector<std::string>& dataDirectories() const { return dataDirs_; }
    // Default search order: next to the program, the installed share folder, the source tree.
    static std::vector<std::string> defaultDataDirectories();
    // The same for a program at `exePath` (empty: unknown); the source tree only for a
    // program inside its build tree.
    static std::vector<std::string> dataDirectoriesFor(const std::string& exePath);
    std::optional<std::string> dataAssetPath(const std::string& name) const;
    // Parsed JSON; throws DataAssetError naming the file (or the name when missing).
    const nlohmann::json& loadData(const std::string& name);
    void forgetData() { dataCache_.clear(); }
    void unloadUnused() {}

private:
    void reportMissing(const std::string& path) const;

    Log& log_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> items_;
    std::vector<std::string> dataDirs_;
    std::map<std::string, nlohmann::json> dataCache_;
};

} // namespace eng
