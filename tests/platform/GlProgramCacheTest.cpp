/*
 * Checks a disk cache of linked GL programs inside a real window's context: a build stores its
 * program as a file, a later build of the same sources takes it back, and a file the GL cannot use
 * is rebuilt. The fixture opens the window before the test, since GL calls need a current context,
 * and skips where there is no window or no program binary support. The test then works on one
 * folder in a temporary directory, and each step relies on the files the previous one left.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/WindowDriver.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlProgramCache.h"
#include "platform/render/GlShader.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// These texts carry no version line: the shader puts its header in front, and the cache's file
// name depends on the joined text.
const char* vertexBody = "layout(location = 0) in vec2 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
const char* fragmentBody = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";
const char* otherFragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.5); }\n";

// Passing an error code makes a folder that cannot be opened give an empty list instead of an
// exception.
std::vector<std::filesystem::path> files(const std::string& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) out.push_back(entry.path());
    return out;
}

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window whose context the programs are built in.
struct GlProgramCacheTest : ::testing::Test {
    Engine engine;
    // Must stay below engine: members are built in this order and destroyed in reverse, so the
    // driver is gone before the engine it was given.
    WindowDriver driver{engine};
    testsupport::TempDir dir;

    void SetUp() override {
        WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.sound = false;
        options.renderer = false;
        const std::string error = driver.open(options);
        // open reports failure as text, and an empty string means success. A machine without a
        // display skips the test rather than failing it.
        if (!error.empty()) GTEST_SKIP() << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "this GL keeps no program binaries";
    }

    // Whether the file holds a program the GL takes (dropped again at once).
    static bool loads(const GlProgramCache& cache, const std::filesystem::path& file) {
        // load hands over a GL program that the caller must delete, or 0 when the file is refused.
        const unsigned program = cache.load(file.string());
        if (program) glDeleteProgram(program);
        return program != 0;
    }

    // The shader dies on return, so a later build has no live program to share and must go through
    // the cache file or the sources.
    bool build(const GlProgramCache* cache, const char* fragment = fragmentBody) {
        GlShader shader;
        std::string error;
        const bool ok = shader.build(vertexBody, fragment, true, error, cache);
        EXPECT_TRUE(ok) << error;
        return ok && shader.valid();
    }
};

}  // namespace

TEST_F(GlProgramCacheTest, KeepsLinkedProgramsAndRebuildsWhatItCannotUse) {
    const GlProgramCache cache(dir.path + "/programs");
    ASSERT_TRUE(build(&cache));
    const auto kept = files(cache.directory());
    ASSERT_EQ(kept.size(), 1u) << "one file per program, no temporary left";
    const std::string binary = read(kept[0]);
    EXPECT_EQ(cache.pathFor(GlShader::header(true) + vertexBody, GlShader::header(true) + fragmentBody),
              kept[0].string());
    EXPECT_TRUE(loads(cache, kept[0])) << "the kept program is taken back";

    // A second build of the same sources takes it and writes nothing new.
    ASSERT_TRUE(build(&cache));
    EXPECT_EQ(files(cache.directory()).size(), 1u);

    // Damaged files are refused and rebuilt from the sources.
    struct Damage {
        const char* what;
        std::string contents;
    };
    // The flipped row inverts bytes 16, 23, 30 and so on, keeping the length and the first 16
    // bytes, so a check of size alone would not notice. All rows start from the copy read earlier,
    // not from the file as it is now.
    const std::vector<Damage> damages{
        {"empty", ""},
        {"foreign", "not a program binary at all"},
        {"cut short", binary.substr(0, binary.size() / 2)},
        {"flipped bytes", [&] {
             std::string b = binary;
             for (std::size_t i = 16; i < b.size(); i += 7) b[i] = static_cast<char>(~b[i]);
             return b;
         }()},
    };
    for (const Damage& d : damages) {
        std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << d.contents;
        EXPECT_FALSE(loads(cache, kept[0])) << d.what;
        // A failed load must not fail the build. It also writes a good file again, so each row
        // damages an intact one.
        ASSERT_TRUE(build(&cache)) << d.what;
        EXPECT_TRUE(loads(cache, kept[0])) << d.what << ": replaced by a good one";
    }

    // Other sources, another file; no folder, no files.
    ASSERT_TRUE(build(&cache, otherFragment));
    EXPECT_EQ(files(cache.directory()).size(), 2u);
    // A cache without a folder is switched off: its path is empty, and building through it still
    // works but stores nothing, so the count stays at two.
    const GlProgramCache none;
    EXPECT_FALSE(none.enabled());
    EXPECT_EQ(none.pathFor(vertexBody, fragmentBody), "");
    ASSERT_TRUE(build(&none));
    EXPECT_EQ(files(cache.directory()).size(), 2u);
}
