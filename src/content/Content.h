#pragma once
#include <string>
#include <vector>

namespace eng {
class Engine;
}

// Registers every template (player cars and their wheel sets, traffic, the
// checkpoint gate and pop-ups, paint materials) with the engine's resources,
// the content's textures with the texture registry, and every scene of the build list: 0 "Splash", 1 "MainMenu", then the nine
// levels from 2 in the order of content::levelNames().
void registerContent(eng::Engine& engine);

namespace content {

// The level scenes in build-list order (indices 2 to 10).
const std::vector<std::string>& levelNames();

}  // namespace content
