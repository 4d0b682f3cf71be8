#pragma once
#include <string>
#include <vector>

namespace content {

// The game's textures, beyond the renderer's generic built-ins, drawn in code
// like the rest of the content: the ground (asphalt, the road with the
// markings of four lanes across u, grass, sand, snow, water and red and
// white kerb stripes), water ripples and their detail layer, the wet-road
// sheen, a pair of soft lamp glows, the billboard ticker, the pedals, the steering key plates and wheel, the
// new-record sticker and the price tag. The ground keeps its own colours;
// the others are light or white where a material or image colour tints them
// and transparent around the shapes of the interface pictures.
class ContentTextures {
public:
    // Registers every one with the texture registry (no GL needed; safe to repeat).
    static void registerAll();
    static const std::vector<std::string>& names();
};

}  // namespace content
