#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace eng {

Resources::Resources(Log& log) : log_(log) {}

void Resources::addPrefab(const std::string& path, std::function<void(GameObject&)> build, std::string name) {
    if (name.empty()) {
        const auto slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    add<const Prefab>(path, std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)}));
}

void Resources::reportMissing(const std::string& path) const {
    log_.error("Resource not found: \"" + path + "\"");
}

std::vector<std::string> Resources::defaultDataDirectories() {
    std::vector<std::string> dirs;
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        std::string exe(buf);
        const auto slash = exe.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
        dirs.push_back(dir + "/assets/resources");
        dirs.push_back(dir + "/../share/overtake/assets/resources");
    }
#ifdef __EMSCRIPTEN__
    dirs.push_back("/assets/resources");  // the files packed into the browser build
#endif
#ifdef OVERTAKE_SOURCE_DIR
    dirs.push_back(std::string(OVERTAKE_SOURCE_DIR) + "/assets/resources");
#endif
    return dirs;
}

std::optional<std::string> Resources::dataAssetPath(const std::string& name) const {
    for (const auto& d : dataDirs_) {
        // The first that exists, readable or not: what is wrong with it is said, not skipped.
        const std::string p = d + "/" + name + ".json";
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) return p;
    }
    return std::nullopt;
}

const nlohmann::json& Resources::loadData(const std::string& name) {
    auto it = dataCache_.find(name);
    if (it != dataCache_.end()) return it->second;
    const auto path = dataAssetPath(name);
    if (!path) {
        std::string where;
        for (const auto& d : dataDirs_) where += (where.empty() ? "" : ", ") + d;
        throw DataAssetError("data asset \"" + clipped(name) + "\" not found (looked in: " + where + ")");
    }
    struct stat st;
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw DataAssetError(*path + ": not a file");
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw DataAssetError(*path + ": cannot be read (" + std::strerror(errno) + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw DataAssetError(*path + ": cannot be read");
    const std::string text = ss.str();
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw DataAssetError(*path + ": malformed JSON: a NUL byte at byte " + std::to_string(nul + 1));
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond a double's range are reported here too.
        throw DataAssetError(*path + ": malformed JSON: " + clipped(e.what(), 160));
    }
    return dataCache_.emplace(name, std::move(j)).first->second;
}

}  // namespace eng
