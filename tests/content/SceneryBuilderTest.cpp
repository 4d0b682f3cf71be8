// A tile of every level: the road's flat strips as the ground layer, guard
// rails on the open road only, and a dressing that repeats for the same tile
// and differs between tiles.
#include <algorithm>
#include <cmath>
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

// The painted lines follow the lanes: every marking strip is centred halfway
// between two neighbouring lanes or half a lane outside an outer one, and
// each of those five lines is painted.
TEST_P(SceneryTiles, MarkingsFollowTheLanes) {
    const content::LevelTheme* theme = content::LevelThemes::find(GetParam());
    ASSERT_NE(theme, nullptr);
    const std::vector<float> lanes = theme->lanes();
    const float half = (lanes[1] - lanes[0]) * 0.5f;
    std::vector<float> lines{lanes[0] - half};
    for (float x : lanes) lines.push_back(x + half);
    std::vector<int> painted(lines.size(), 0);

    eng::GameObject& content = tile(1);
    for (std::size_t i = 0; i < content.transform().childCount(); ++i) {
        eng::GameObject& stretch = content.transform().child(i)->gameObject();
        if (stretch.name() != "Scenery") continue;
        const auto& materials = stretch.getComponent<eng::MeshRenderer>()->sharedMaterials();
        const eng::Mesh& mesh = *stretch.getComponent<eng::MeshFilter>()->mesh;
        const float ox = stretch.transform().position().x;
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            if (materials[slot]->name != "Marking_" + theme->name) continue;
            const eng::SubMesh range = mesh.subMesh(slot);
            // Quads of two triangles: the centre of each strip is the mean of its corners' x.
            for (std::uint32_t k = range.indexStart; k + 6 <= range.indexStart + range.indexCount; k += 6) {
                float lo = 1e9f, hi = -1e9f;
                for (std::uint32_t j = k; j < k + 6; ++j) {
                    lo = std::min(lo, mesh.positions[mesh.indices[j]].x);
                    hi = std::max(hi, mesh.positions[mesh.indices[j]].x);
                }
                const float x = ox + (lo + hi) * 0.5f;
                bool onALine = false;
                for (std::size_t l = 0; l < lines.size(); ++l)
                    if (std::fabs(x - lines[l]) < 1e-3f) {
                        onALine = true;
                        ++painted[l];
                    }
                EXPECT_TRUE(onALine) << "a marking at x " << x;
            }
        }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) EXPECT_GT(painted[l], 0) << "no line at x " << lines[l];
}

TEST_P(SceneryTiles, SameTileIsDressedAlikeAndOthersDiffer) {
    const std::string first = fingerprint(tile(2));
    EXPECT_EQ(fingerprint(tile(2)), first);
    EXPECT_NE(fingerprint(tile(3)), first);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SceneryTiles, ::testing::ValuesIn(content::levelNames()),
                         [](const auto& info) { return info.param; });
