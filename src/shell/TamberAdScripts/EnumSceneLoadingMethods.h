#pragma once

namespace TamberAdScripts {

// How a loading button picks the scene to load.
enum class EnumSceneLoadingMethods {
    None = 0,
    FncLoadScene = 1,
    FncRestartScene = 2,
    FncLoadNextScene = 3,
    FncLoadPrevScene = 4,
};

}  // namespace TamberAdScripts
