#pragma once
#include <memory>

#include "content/LevelTheme.h"
#include "platform/render/Material.h"

namespace content {

class ContentLibrary;
class SceneryChunks;

// The road of one tile, stretch by stretch: the asphalt with its lane
// markings, the shoulders (kerbs and raised pavements in the city) and the
// ground beside them, and the guard rails of the open-road levels.
class RoadBuilder {
public:
    RoadBuilder(const LevelTheme& theme, ContentLibrary& library, SceneryChunks& chunks);

    // Half the width of the asphalt: the lanes plus room for a car at either bound.
    static float asphaltHalfWidth(const LevelTheme& theme);
    // Whether the level's road has guard rails (the cities and the dunes have none).
    static bool hasRails(Scenery scenery);

    // Asphalt, markings, shoulders and ground of every stretch.
    void surface();
    // Posts every 4 m and a rail along both edges.
    void rails();
    // The level's roadside posts at its spacing (delineators, bollards, poles,
    // stakes, lanterns, columns), on the detail layer.
    void posts();

    // A road surface material made part of the ground layer (see surface()).
    static std::shared_ptr<eng::Material> groundLayer(std::shared_ptr<eng::Material> m);
    // Where the first dash and post of stretch `chunk` lie past its start.
    static float dashPhase(int chunk);

private:
    const LevelTheme& theme_;
    ContentLibrary& lib_;
    SceneryChunks& chunks_;
    float cx_;
};

}  // namespace content
