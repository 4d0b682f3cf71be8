#pragma once
#include <string>
#include <unordered_map>

#include "platform/render/GlProgramCache.h"

namespace eng {

// One linked GLSL program. Sources are written once for GLSL ES 3.00; build()
// puts the header line in front ("#version 300 es" on a GL ES context,
// "#version 330 core" on the desktop core fallback), so both contexts run the
// same bodies. Needs a current GL context from build() to destruction.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // The first lines of every stage: the version line, then default precisions.
    static std::string header(bool gles);

    // Compiles both stages and links them. On failure returns false and sets
    // error to the stage and the driver's log; the previous program is kept.
    // With a cache, a program kept from an earlier run is taken instead, and
    // a newly linked one is kept for the next.
    bool build(const std::string& vertexBody, const std::string& fragmentBody, bool gles, std::string& error,
               const GlProgramCache* cache = nullptr);
    bool valid() const { return program_ != 0; }
    void use() const;

    // Location of a uniform, looked up once; -1 when the program has none of that name.
    int uniform(const std::string& name);

private:
    void adopt(unsigned program);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
