#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: ambient light, fog and the sky.
struct RenderSettings {
    Color ambientColor{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 0.0f;     // linear fog, metres from the camera
    float fogEnd = 300.0f;
    float fogDensity = 0.01f;  // exponential fog
    // Drawn by cameras that clear to the sky; without one they clear to their clearColor.
    // "_HorizonColor" at the horizon fading to "_SkyTint" high up; below the horizon
    // the clear is the horizon colour.
    std::shared_ptr<Material> skybox;
};

}  // namespace eng
