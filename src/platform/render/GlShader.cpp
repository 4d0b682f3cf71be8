/*
 * Turns a vertex and a fragment body into one linked GL program and hands out its uniform
 * locations. A build first asks the optional cache for a finished program, and compiles and links
 * only when that yields none. Either way the result goes through adopt(), which deletes the
 * program held before and forgets its uniform locations, since those mean nothing in another
 * program.
 */
#include "platform/render/GlShader.h"

#include <GLES3/gl3.h>

#include <vector>

namespace eng {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

std::string GlShader::header(bool gles) {
    // GLSL 3.30 accepts precision statements and ignores them.
    return std::string(gles ? "#version 300 es\n" : "#version 330 core\n") +
           "precision highp float;\nprecision highp int;\n";
}

bool GlShader::build(const std::string& vertexBody, const std::string& fragmentBody, bool gles, std::string& error,
                     const GlProgramCache* cache) {
    const std::string head = header(gles);
    const std::string vertexSource = head + vertexBody, fragmentSource = head + fragmentBody;
    // The path is asked for with the full sources, header included, so the GL ES and desktop forms
    // of the same bodies can be told apart.
    const std::string kept = cache ? cache->pathFor(vertexSource, fragmentSource) : std::string();
    if (const unsigned program = cache ? cache->load(kept) : 0) {
        adopt(program);
        return true;
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (cache && cache->enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; the GL frees it along with the program,
    // so the failure path below has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    adopt(program);
    // Not kept is only slower next time.
    if (cache) cache->store(kept, program);
    return true;
}

void GlShader::adopt(unsigned program) {
    if (program_) glDeleteProgram(program_);
    program_ = program;
    locations_.clear();
}

void GlShader::use() const { glUseProgram(program_); }

int GlShader::uniform(const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = program_ ? glGetUniformLocation(program_, name.c_str()) : -1;
    // A miss is stored as -1 too, so the driver is asked once per name until adopt() clears the
    // map.
    locations_.emplace(name, location);
    return location;
}

}  // namespace eng
