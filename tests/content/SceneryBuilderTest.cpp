// A tile of every level: the road's flat strips as the ground layer, guard
// rails on the open road only, and a dressing that repeats for the same tile
// and differs between tiles.
#include <cstdio>
#include <string>

#include "ContentFixture.h"
#include "content/ContentLibrary.h"
#include "content/LevelTheme.h"
#include "content/ObjectBuilder.h"
#include "content/RoadBuilder.h"
#include "content/SceneryBuilder.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

class SceneryTiles : public ContentTest, public ::testing::WithParamInterface<std::string> {
protected:
    content::ContentLibrary lib;

    eng::GameObject& tile(int index) {
        const content::LevelTheme* theme = content::LevelThemes::find(GetParam());
        content::ObjectBuilder content(engine, "Content" + std::to_string(index));
        content::SceneryBuilder(*theme, lib).fillTile(content, index);
        return content.object();
    }

    // Every object under a tile's content with its place, and the size of every mesh drawn.
    static std::string fingerprint(eng::GameObject& root) {
        std::string out;
        for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
            eng::Transform* t = root.transform().child(i);
            eng::GameObject& o = t->gameObject();
            const eng::Vec3 p = t->localPosition();
            char line[160];
            std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f", o.name().c_str(), p.x, p.y, p.z);
            out += line;
            if (auto* filter = o.getComponent<eng::MeshFilter>(); filter && filter->mesh)
                out += " " + std::to_string(filter->mesh->positions.size());
            out += "\n" + fingerprint(o);
        }
        return out;
    }
};

}  // namespace

TEST_P(SceneryTiles, RoadIsTheGroundLayerWithRailsOnTheOpenRoad) {
    const content::LevelTheme* theme = content::LevelThemes::find(GetParam());
    ASSERT_NE(theme, nullptr);
    eng::GameObject& content = tile(1);
    bool asphalt = false, rails = false;
    int stretches = 0;
    for (std::size_t i = 0; i < content.transform().childCount(); ++i) {
        eng::Transform* t = content.transform().child(i);
        if (t->gameObject().name() != "Scenery") continue;
        ++stretches;
        for (const auto& m : t->gameObject().getComponent<eng::MeshRenderer>()->sharedMaterials()) {
            if (m->name == "Asphalt_" + theme->name) {
                asphalt = true;
                EXPECT_EQ(m->renderQueue, eng::Material::backgroundQueue);
                EXPECT_EQ(m->getFloat("_ZWrite", 1), 0);
                EXPECT_EQ(m->getFloat("_ZTest", 4), 8);
            }
            rails = rails || m->name == "Rail";
        }
    }
    EXPECT_EQ(stretches, content::SceneryBuilder::chunksPerTile) << "the road runs through every stretch";
    // The roadside posts line every stretch too, apart on the detail layer.
    int detail = 0;
    for (std::size_t i = 0; i < content.transform().childCount(); ++i) {
        eng::GameObject& o = content.transform().child(i)->gameObject();
        if (o.name() != "SceneryDetail") continue;
        ++detail;
        EXPECT_EQ(o.getComponent<eng::MeshRenderer>()->layer, content::ObjectBuilder::detailLayer);
    }
    EXPECT_EQ(detail, content::SceneryBuilder::chunksPerTile);
    EXPECT_TRUE(asphalt);
    EXPECT_EQ(rails, content::RoadBuilder::hasRails(theme->scenery));
}

TEST_P(SceneryTiles, SameTileIsDressedAlikeAndOthersDiffer) {
    const std::string first = fingerprint(tile(2));
    EXPECT_EQ(fingerprint(tile(2)), first);
    EXPECT_NE(fingerprint(tile(3)), first);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SceneryTiles, ::testing::ValuesIn(content::levelNames()),
                         [](const auto& info) { return info.param; });
