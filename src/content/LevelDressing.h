#pragma once

#include "content/LevelTheme.h"
#include "platform/core/Math.h"

namespace eng {
class Random;
}

namespace content {

class ContentLibrary;
class ObjectBuilder;
class SceneryChunks;

// What stands beside the road of one tile, by the level's kind of scenery:
// trees, shrubs and palms, buildings and glass towers, water, billboards,
// signs and neon, wind turbines, lamps (with their pools of light at night)
// and searchlights, rocks, mesas and dunes, monuments and landmarks. Static
// props join the tile's merged scenery; moving or lit ones (rotors, signs,
// lamps, water) are objects under the tile's content. The same level and tile
// are always dressed alike: each tile draws from its own generator, seeded
// by the level's name and the tile's number.
class LevelDressing {
public:
    LevelDressing(const LevelTheme& theme, ContentLibrary& library, SceneryChunks& chunks);

    // The props of tile `index` under `content`.
    void dress(ObjectBuilder& content, int index);

private:
    float asphaltHalfWidth() const;

    void countryside(ObjectBuilder& content, eng::Random& dice);
    void city(ObjectBuilder& content, eng::Random& dice, bool night, bool metropolis);
    void desert(ObjectBuilder& content, eng::Random& dice);
    void dunes(ObjectBuilder& content, eng::Random& dice);
    void egypt(ObjectBuilder& content, eng::Random& dice);
    void japan(ObjectBuilder& content, eng::Random& dice);
    void snow(ObjectBuilder& content, eng::Random& dice);

    // Props. x is the distance from the road centre (negative: left side).
    void tree(float x, float z, float scale, bool blossom);
    void pine(float x, float z, float scale, bool snowy);
    void bush(ObjectBuilder& group, int n, float x, float z, float scale);
    void palm(int n, float x, float z, float scale);
    void windTurbine(ObjectBuilder& content, float x, float z, float bladeSpeed);
    void billboard(ObjectBuilder& content, float x, float z, bool screen);
    void rotatingSign(ObjectBuilder& content, float x, float z);
    void building(eng::Random& dice, float x, float z, float height, bool night);
    void streetLamp(ObjectBuilder& content, float x, float z);
    void searchlight(ObjectBuilder& content, float x, float z, float swing, float rate);
    void cactus(float x, float z, float scale);
    void rock(float x, float z, float scale, float yaw);
    // A rock on the left, `near` to `far` metres beyond the asphalt.
    void scatterRock(eng::Random& dice, float near, float far, float z, float smallest, float largest);
    void water(ObjectBuilder& content, float x0, float x1, const eng::Vec2& rate, float y = -0.05f);
    void windpump(ObjectBuilder& content, float x, float z);
    void radarDish(ObjectBuilder& content, float x, float z);
    void torii(float x, float z);
    void pagoda(float x, float z);
    void pinwheel(ObjectBuilder& content, float x, float z);
    void snowman(float x, float z);
    void pyramid(float x, float z, float size);
    void obelisk(float x, float z);
    void farm(float x, float z);
    // A glass tower standing back from the road by `x` (its near face), on either side.
    void glassTower(eng::Random& dice, float x, float z, float height);
    void tvTower(float x, float z);
    void clockTower(float x, float z);
    // A lit sign on the road-facing front of a building whose front is at `x`.
    void neonSign(eng::Random& dice, float x, float z);
    void cabin(float x, float z);
    void tent(float x, float z, float yaw);
    // A group of trees and shrubs with the set-dressing corrector on it.
    ObjectBuilder vegetation(ObjectBuilder& content, const char* name);

    const LevelTheme& theme_;
    ContentLibrary& lib_;
    SceneryChunks& chunks_;
    float cx_;
};

}  // namespace content
