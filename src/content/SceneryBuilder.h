#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/MeshBatch.h"

#include "content/LevelTheme.h"

namespace content {

class ContentLibrary;
class ObjectBuilder;

// The road and its surroundings, one tile at a time. A tile is `tileLength`
// metres of road from local z 0, with the level's props beside it; the road
// recycler moves whole tiles ahead, so each tile's content is its first child.
class SceneryBuilder {
public:
    static constexpr float tileLength = 250.0f;
    static constexpr int tileCount = 6;
    // The merged scenery of a tile is cut into stretches of `chunkLength`
    // along the road, each its own renderer: the camera's view culls the
    // stretches behind it and those out of sight.
    static constexpr int chunksPerTile = 10;
    static constexpr float chunkLength = tileLength / chunksPerTile;

    SceneryBuilder(const LevelTheme& theme, ContentLibrary& library);

    // Road surface, markings, verges and props of tile `index` under `content`.
    void fillTile(ObjectBuilder& content, int index);

    // Half the width of the asphalt: the lanes plus room for a car at either bound.
    float asphaltHalfWidth() const;

private:
    // A small deterministic generator, so every build of a level looks the same.
    struct Dice {
        std::uint32_t state;
        float unit();                      // [0, 1)
        float range(float lo, float hi);   // [lo, hi)
        int below(int n);                  // [0, n)
    };

    // Adds a static mesh to the merged scenery of the stretch its position is in.
    void place(std::shared_ptr<eng::Mesh> mesh, std::vector<std::shared_ptr<eng::Material>> materials,
               const eng::Vec3& position, const eng::Vec3& euler = eng::Vec3(0), const eng::Vec3& scale = eng::Vec3(1));

    // Where the first dash and post of stretch `chunk` lie past its start.
    static float dashPhase(int chunk);
    // A road surface material made part of the ground layer (see road()).
    static std::shared_ptr<eng::Material> groundLayer(std::shared_ptr<eng::Material> m);
    void road();
    void countryside(ObjectBuilder& content, Dice& dice);
    void city(ObjectBuilder& content, Dice& dice, bool night, bool metropolis);
    void desert(ObjectBuilder& content, Dice& dice);
    void dunes(ObjectBuilder& content, Dice& dice);
    void egypt(ObjectBuilder& content, Dice& dice);
    void japan(ObjectBuilder& content, Dice& dice);
    void snow(ObjectBuilder& content, Dice& dice);

    // Props. x is the distance from the road centre (negative: left side).
    // Static ones join the tile's merged scenery; the others are objects under `content`.
    void tree(float x, float z, float scale, bool blossom);
    void pine(float x, float z, float scale, bool snowy);
    void bush(ObjectBuilder& group, int n, float x, float z, float scale);
    void palm(int n, float x, float z, float scale);
    void windTurbine(ObjectBuilder& content, float x, float z, float bladeSpeed);
    void billboard(ObjectBuilder& content, float x, float z, bool screen);
    void rotatingSign(ObjectBuilder& content, float x, float z);
    void building(Dice& dice, float x, float z, float height, bool night);
    void streetLamp(ObjectBuilder& content, float x, float z);
    void searchlight(ObjectBuilder& content, float x, float z, float swing, float rate);
    void cactus(float x, float z, float scale);
    void rock(float x, float z, float scale, float yaw);
    // A rock on the left, `near` to `far` metres beyond the asphalt.
    void scatterRock(Dice& dice, float near, float far, float z, float smallest, float largest);
    void water(ObjectBuilder& content, float x0, float x1, const eng::Vec2& rate, float y = -0.05f);
    void windpump(ObjectBuilder& content, float x, float z);
    void radarDish(ObjectBuilder& content, float x, float z);
    void torii(float x, float z);
    void pagoda(float x, float z);
    void pinwheel(ObjectBuilder& content, float x, float z);
    void snowman(float x, float z);
    void pyramid(float x, float z, float size);
    void obelisk(float x, float z);
    void rails();
    // A group of trees and shrubs with the set-dressing corrector on it.
    ObjectBuilder vegetation(ObjectBuilder& content, const char* name);

    const LevelTheme& theme_;
    ContentLibrary& lib_;
    float cx_;
    std::array<MeshBatch, chunksPerTile> batch_;
};

}  // namespace content
