#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderSettings.h"

namespace content {

// What a level's scenery is made of.
enum class Scenery { Countryside, City, NightCity, Metropolis, Desert, Dunes, Egypt, Japan, Snow };

// One driving level: its road (the run's lateral bounds for the level, and
// four lanes centred inside them), its look and its traffic settings.
struct LevelTheme {
    std::string name;
    float xLimitLeft = 0, xLimitRight = 0, xStart = 0;
    Scenery scenery = Scenery::Countryside;

    // Look.
    eng::Color sky, ambient, sunColor;
    float sunIntensity = 1;
    eng::Vec3 sunEuler{50, -30, 0};
    eng::Color fogColor;
    float fogStart = 100, fogEnd = 400;
    eng::Color ground, asphalt, marking, shoulder;
    // Light the markings and road edges give off themselves (black: none).
    eng::Color markingGlow{0, 0, 0, 1};
    // The roadside posts at a steady spacing (delineators, snow poles,
    // lanterns...) and the colour of their reflectors or lamps.
    eng::Color post{0.92f, 0.92f, 0.9f, 1}, reflector{0.9f, 0.15f, 0.1f, 1};
    float postSpacing = 12.5f;
    // The sky: the fog's colour at the horizon, `skyTop` high up (left with
    // no alpha, a deeper shade of `sky`).
    eng::Color skyTop{0, 0, 0, 0};

    // Traffic.
    float trafficLimit = 10;
    int spawnsPerSecond = 1;

    float roadCenter() const { return (xLimitLeft + xLimitRight) * 0.5f; }
    float roadWidth() const { return xLimitRight - xLimitLeft; }
    // Distance between neighbouring lane centres: wider than the widest
    // traffic car, so neighbours never touch; under the close-overtake window
    // (1.55 m), so a pass from the next lane's centre counts; and more than
    // half the truck window (2.0 m), so a pass two lanes away never does.
    static constexpr float laneSpacing = 1.35f;
    // Centres of the four lanes, left to right, about the road's centre.
    std::vector<float> lanes() const;
    // The render settings the level sets when it is built.
    eng::RenderSettings renderSettings() const;
};

// The nine levels in build-list order.
class LevelThemes {
public:
    static const std::vector<LevelTheme>& all();
    // nullptr for a name that is not a level.
    static const LevelTheme* find(const std::string& name);
};

}  // namespace content
