#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Log;

// Pixels of a texture, RGBA8, rows from the bottom (v = 0) up.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Tiles (repeat) or stretches to the edges (clamp) beyond 0..1.
    bool repeat = true;
    bool empty() const { return width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4; }
};

// Textures by name. Every name a material or an interface image can use is
// in a process-wide registry of generators, so content names textures
// without shipping image files. The engine builds in only generic ones:
// "white", "checker" and "particle" (a soft round dot); content registers
// its own. The GL side makes each texture once, on first use (a run without
// a renderer never calls a generator); an empty name is white, an unknown
// one is white and logged once.
class GlTextureCache {
public:
    using Generator = std::function<TextureImage()>;

    // Adds or replaces a named generator (no GL needed; textures already made keep their pixels).
    static void registerTexture(const std::string& name, Generator generator);
    static bool hasTexture(const std::string& name);
    static std::vector<std::string> textureNames();
    // The pixels of a registered texture; an empty image for an unknown name.
    static TextureImage generate(const std::string& name);

    explicit GlTextureCache(Log* log = nullptr) : log_(log) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for a name (needs a current context).
    unsigned get(const std::string& name);
    unsigned white();
    // The size of a texture this cache made; false for any other id.
    bool sizeOf(unsigned texture, int& width, int& height) const;
    // Makes a texture from pixels (mipmapped, linear); 0 for an empty image.
    static unsigned upload(const TextureImage& image);
    void clear();

private:
    static std::map<std::string, Generator>& registry();

    Log* log_;
    std::map<std::string, unsigned> textures_;
    std::map<unsigned, std::pair<int, int>> sizes_;
    std::set<std::string> missing_;  // unknown names, reported once
};

}  // namespace eng
