/*
 * Keeps linked programs on disk and turns them back into GL programs. pathFor() derives a file
 * name from the GL's identity strings and both shader sources; load() and store() take that path
 * and share one layout: the magic bytes, the binary format, the length, then the binary itself. A
 * load() that fails at any step returns 0, which leaves the caller to build from source.
 */
#include "platform/render/GlProgramCache.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace eng {

namespace {

// load() compares all eight bytes, the closing zero included, before it reads anything else.
constexpr char kMagic[8] = {'O', 'T', 'G', 'L', 'P', 'B', '1', '\0'};
// Far above any program of ours: a larger length is a damaged file.
constexpr std::uint32_t kMaxBinary = 16u << 20;

void mix(std::uint64_t& h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff;  // a separator, so "ab" + "c" differs from "a" + "bc"
    h *= 1099511628211ull;
}

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

bool binariesSupported() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

std::string GlProgramCache::pathFor(const std::string& vertexSource, const std::string& fragmentSource) const {
    if (!enabled()) return {};
    std::uint64_t h = 14695981039346656037ull;
    // The GL's own strings are part of the hash, so a changed driver version leads to another file
    // name and not to a stale binary.
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) mix(h, glString(name));
    mix(h, vertexSource);
    mix(h, fragmentSource);
    char file[32];
    // Sixteen hex digits, the extension and the closing zero take 21 of the 32 bytes.
    std::snprintf(file, sizeof file, "%016llx.bin", static_cast<unsigned long long>(h));
    return (std::filesystem::path(directory_) / file).string();
}

unsigned GlProgramCache::load(const std::string& path) const {
    if (path.empty()) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    char magic[sizeof kMagic];
    std::uint32_t format = 0, length = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return 0;
    // The length is checked before it sizes the buffer, so a damaged header cannot ask for a huge
    // allocation.
    if (!in.read(reinterpret_cast<char*>(&format), sizeof format) ||
        !in.read(reinterpret_cast<char*>(&length), sizeof length) || length == 0 || length > kMaxBinary)
        return 0;
    std::vector<char> blob(length);
    if (!in.read(blob.data(), static_cast<std::streamsize>(length))) return 0;
    if (!binariesSupported()) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, blob.data(), static_cast<GLsizei>(length));
    GLint ok = GL_FALSE;
    // The link status is what tells whether the GL took the binary.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary leaves a GL error on some drivers: not this frame's concern.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlProgramCache::store(const std::string& path, unsigned program) const {
    if (path.empty() || !program || !binariesSupported()) return false;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) return false;
    std::vector<char> blob(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    // The GL reports the bytes it really wrote; that count, not the queried length, goes into the
    // file.
    glGetProgramBinary(program, length, &written, &format, blob.data());
    if (written <= 0) return false;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const auto f = static_cast<std::uint32_t>(format), n = static_cast<std::uint32_t>(written);
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&f), sizeof f);
        out.write(reinterpret_cast<const char*>(&n), sizeof n);
        out.write(blob.data(), written);
        // A failed write leaves the stream in a failed state, so one test covers the four writes
        // and the opening. The file is closed before it is removed.
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // The block above has closed the file, so its bytes are flushed before it takes the final
    // name.
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace eng
