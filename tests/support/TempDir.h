#pragma once
// A private folder under the system temp dir, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

struct TempDir {
    std::string path;
    explicit TempDir(const std::string& prefix = "overtake-test") {
        std::string base = std::filesystem::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace testsupport
