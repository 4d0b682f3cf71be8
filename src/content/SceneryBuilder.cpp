/*
 * Fills one road tile: the road and then the level's dressing put their meshes into one shared
 * collector, which is merged into the tile last.
 */
#include "content/SceneryBuilder.h"

#include <string>

#include "content/LevelDressing.h"
#include "content/RoadBuilder.h"
#include "content/SceneryChunks.h"

namespace content {

SceneryBuilder::SceneryBuilder(const LevelTheme& theme, ContentLibrary& library) : theme_(theme), lib_(library) {}

float SceneryBuilder::asphaltHalfWidth() const { return RoadBuilder::asphaltHalfWidth(theme_); }

void SceneryBuilder::fillTile(ObjectBuilder& content, int index) {
    // Local to the call, so a tile starts empty and carries nothing over from the one before.
    SceneryChunks chunks;
    RoadBuilder road(theme_, lib_, chunks);
    road.surface();
    if (RoadBuilder::hasRails(theme_.scenery)) road.rails();
    road.posts();
    LevelDressing(theme_, lib_, chunks).dress(content, index);
    // Everything that never moves on its own is one renderer per stretch.
    chunks.addTo(content, "Batch/" + theme_.name + "/" + std::to_string(index));
}

}  // namespace content
