#pragma once
#include <string>

namespace eng {

// Linked programs kept on disk as the GL's own binaries, so a later start
// skips compiling and linking (the first compile of a process also starts
// the GL's shader compiler, the larger part of the cost). One file per
// program, named by a hash of both stages' sources and of the GL that made
// it. A file the GL refuses (another driver, damaged) is rebuilt from source
// and replaced; without a folder, or on a GL with no binary formats, it is
// not used. Needs a current context.
class GlProgramCache {
public:
    GlProgramCache() = default;
    explicit GlProgramCache(std::string directory) : directory_(std::move(directory)) {}

    // Never in the browser: WebGL keeps no program binaries.
#ifdef __EMSCRIPTEN__
    bool enabled() const { return false; }
#else
    bool enabled() const { return !directory_.empty(); }
#endif
    const std::string& directory() const { return directory_; }

    // The file a program of these sources would be kept in ("" when disabled).
    std::string pathFor(const std::string& vertexSource, const std::string& fragmentSource) const;
    // A linked program from the file, or 0 when there is none or the GL refuses it.
    unsigned load(const std::string& path) const;
    // Writes the program's binary to the file (through a temporary, then a
    // rename, so a reader never sees half a file). False when it cannot.
    bool store(const std::string& path, unsigned program) const;

private:
    std::string directory_;
};

}  // namespace eng
