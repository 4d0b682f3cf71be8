#pragma once
#include <string>
#include <vector>

namespace content {

// The textures the scenes and the run screen name beyond the renderer's
// built-in set, drawn in code like the rest of the content: water ripples and
// their detail layer, the wet-road sheen, the billboard ticker, the pedals,
// the steering key plates and wheel, the new-record sticker and the price tag.
// Light or white where a material or image colour tints them; transparent
// around the shapes of the interface pictures.
class ContentTextures {
public:
    // Registers every one with the texture registry (no GL needed; safe to repeat).
    static void registerAll();
    static const std::vector<std::string>& names();
};

}  // namespace content
