/*
 * Registers prefabs and finds, reads and caches JSON data files. dataAssetPath takes the first
 * directory that has the named file, and loadData parses that file once and then answers from
 * dataCache_ until forgetData empties it. Changing the directories leaves the cache as it is, so
 * names already loaded keep their old content. An unusable data file is thrown as DataAssetError,
 * while a missing registry entry is only logged.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#ifndef OVERTAKE_INSTALL_DATA_FROM_BIN
// Relative to the program's own directory.
#define OVERTAKE_INSTALL_DATA_FROM_BIN "../share/overtake"
#endif

namespace eng {

Resources::Resources(Log& log) : log_(log) {}

void Resources::addPrefab(const std::string& path, std::function<void(GameObject&)> build, std::string name) {
    if (name.empty()) {
        // The name defaults to the last part of the path: "cars/red" becomes "red", and a path
        // without a slash is used whole.
        const auto slash = path.rfind('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Adding under a path already in use replaces the entry; holders of the earlier PrefabRef keep
    // their template.
    add<const Prefab>(path, std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)}));
}

void Resources::reportMissing(const std::string& path) const {
    log_.error("Resource not found: \"" + path + "\"");
}

std::vector<std::string> Resources::defaultDataDirectories() {
    std::string exe;
    char buf[4096];
    // readlink writes no terminating NUL, so its return value is the length. On failure exe stays
    // empty, which dataDirectoriesFor reads as an unknown location.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) exe.assign(buf, static_cast<std::size_t>(n));
    auto dirs = dataDirectoriesFor(exe);
#ifdef __EMSCRIPTEN__
    // Put in front so that it is searched first.
    dirs.insert(dirs.begin(), "/assets/resources");  // the files packed into the browser build
#endif
    return dirs;
}

std::vector<std::string> Resources::dataDirectoriesFor(const std::string& exePath) {
    namespace fs = std::filesystem;
    std::vector<std::string> dirs;
    const fs::path exeDir = fs::path(exePath).parent_path();
    if (!exePath.empty()) {
        // With the default install path, /opt/game/bin/run gives /opt/game/bin/assets/resources
        // and then /opt/game/share/overtake/assets/resources.
        dirs.push_back((exeDir / "assets/resources").lexically_normal().string());
        dirs.push_back((exeDir / OVERTAKE_INSTALL_DATA_FROM_BIN / "assets/resources").lexically_normal().string());
    }
#ifdef OVERTAKE_SOURCE_DIR
    // The source tree serves only a program inside the build tree it was built in (or one
    // whose path is unknown), so an installed copy never falls back on the build machine's files.
    bool inBuildTree = exePath.empty();
#ifdef OVERTAKE_BINARY_DIR
    if (!inBuildTree) {
        std::error_code ec;
        // Links are resolved here because /proc/self/exe yields a resolved path, and the two are
        // compared as text below.
        fs::path build = fs::weakly_canonical(OVERTAKE_BINARY_DIR, ec);
        if (ec) build = fs::path(OVERTAKE_BINARY_DIR);
        const std::string root = build.lexically_normal().string();
        const std::string dir = exeDir.lexically_normal().string() + "/";
        // The slash on both sides keeps /work/build2 from matching the root /work/build, and lets
        // a program directly in the root match.
        inBuildTree = !root.empty() && dir.compare(0, root.size() + 1, root + "/") == 0;
    }
#endif
    if (inBuildTree) dirs.push_back(std::string(OVERTAKE_SOURCE_DIR) + "/assets/resources");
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
    // A cached name is answered without touching the disk, so later edits to the file go unseen
    // until forgetData.
    if (it != dataCache_.end()) return it->second;
    const auto path = dataAssetPath(name);
    if (!path) {
        std::string where;
        for (const auto& d : dataDirs_) where += (where.empty() ? "" : ", ") + d;
        throw DataAssetError("data asset \"" + clipped(name) + "\" not found (looked in: " + where + ")");
    }
    struct stat st;
    // dataAssetPath checks only that something exists. A directory can be opened as a stream, and
    // opening a FIFO could block, so other kinds are turned away before the open.
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw DataAssetError(*path + ": not a file");
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw DataAssetError(*path + ": cannot be read (" + std::strerror(errno) + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw DataAssetError(*path + ": cannot be read");
    const std::string text = ss.str();
    // The reported position counts from 1, so a NUL at the very start is byte 1.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw DataAssetError(*path + ": malformed JSON: a NUL byte at byte " + std::to_string(nul + 1));
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond a double's range are reported here too.
        throw DataAssetError(*path + ": malformed JSON: " + clipped(e.what(), 160));
    }
    // Reached only after a successful parse, so a failed load is tried afresh next time. Map nodes
    // do not move on insertion, so the returned reference lasts until forgetData or the end of
    // this object.
    return dataCache_.emplace(name, std::move(j)).first->second;
}

}  // namespace eng
