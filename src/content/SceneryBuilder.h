#pragma once

#include "content/LevelTheme.h"

namespace content {

class ContentLibrary;
class ObjectBuilder;

// The road and its surroundings, one tile at a time. A tile is `tileLength`
// metres of road from local z 0, with the level's props beside it; the road
// recycler moves whole tiles ahead, so each tile's content is its first child.
// The road (RoadBuilder) and the level's dressing (LevelDressing) place their
// static meshes in the tile's stretches (SceneryChunks), merged at the end.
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
    const LevelTheme& theme_;
    ContentLibrary& lib_;
};

}  // namespace content
