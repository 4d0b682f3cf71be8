#include "content/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/PropMeshes.h"
#include "content/SceneryBuilder.h"
#include "content/SceneryChunks.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

bool isCity(Scenery s) { return s == Scenery::City || s == Scenery::NightCity || s == Scenery::Metropolis; }

}  // namespace

RoadBuilder::RoadBuilder(const LevelTheme& theme, ContentLibrary& library, SceneryChunks& chunks)
    : theme_(theme), lib_(library), chunks_(chunks), cx_(theme.roadCenter()) {}

float RoadBuilder::asphaltHalfWidth(const LevelTheme& theme) { return theme.roadWidth() * 0.5f + 0.9f; }

bool RoadBuilder::hasRails(Scenery s) { return !isCity(s) && s != Scenery::Dunes; }

std::shared_ptr<eng::Material> RoadBuilder::groundLayer(std::shared_ptr<eng::Material> m) {
    m->renderQueue = eng::Material::backgroundQueue;
    m->setFloat("_ZWrite", 0);
    m->setFloat("_ZTest", 8);  // always
    return m;
}

float RoadBuilder::dashPhase(int chunk) {
    // Dashes and posts keep the tile's 4 m rhythm across the stretches.
    const float start = SceneryBuilder::chunkLength * static_cast<float>(chunk);
    return std::ceil(start / 4.0f) * 4.0f - start;
}

void RoadBuilder::surface() {
    const LevelTheme& t = theme_;
    const float hr = asphaltHalfWidth(t);
    const bool city = isCity(t.scenery);
    // The flat strips are the ground layer: drawn first, without depth
    // (nothing lies under them and, flat, they never hide one another; the
    // markings follow the asphalt they lie on). The city's shoulder carries
    // kerbs and raised pavements and keeps the depth test.
    auto shoulder = lib_.material("Shoulder_" + t.name, t.shoulder);
    // The asphalt is a plain colour: a texture over the road's share of the
    // screen costs a software GL more than all the traffic. Its wear is
    // geometry instead, drawn over it and under the markings: a joint across
    // the road every 12.5 m and a sealed patch in each repeat, which stream
    // past at speed.
    auto asphalt = lib_.material("Asphalt_" + t.name, t.asphalt);
    auto wear = lib_.material("AsphaltWear_" + t.name, Color(t.asphalt.r * 0.86f, t.asphalt.g * 0.86f, t.asphalt.b * 0.86f));
    auto marking = lib_.material("Marking_" + t.name, t.marking);
    marking->setColor("_EmissionColor", t.markingGlow);
    const std::vector<std::shared_ptr<eng::Material>> materials{groundLayer(asphalt), groundLayer(wear),
                                                                groundLayer(marking), city ? shoulder : groundLayer(shoulder),
                                                                groundLayer(lib_.material("Ground_" + t.name, t.ground))};
    constexpr float L = SceneryBuilder::chunkLength;
    for (int chunk = 0; chunk < SceneryBuilder::chunksPerTile; ++chunk) {
        const float phase = dashPhase(chunk);
        auto mesh = ContentLibrary::mesh("Road/" + t.name + PropMeshes::key("/%.2f", phase), [&] {
            MeshBuilder b("Road_" + t.name);
            const Vec3 up(0, 1, 0);
            auto strip = [&](std::size_t slot, float x0, float x1, float y, float z0, float z1) {
                b.slot(slot).quad(Vec3(x0, y, z0), Vec3(x1, y, z0), Vec3(x1, y, z1), Vec3(x0, y, z1), up);
            };
            strip(0, -hr, hr, 0, 0, L);
            for (float z = 0; z < L; z += 12.5f) {
                strip(1, -hr, hr, 0.002f, z, z + 0.06f);
                strip(1, 0.64f, 2.4f, 0.002f, z + 3.75f, z + 6.0f);
            }
            // Dashed lines halfway between neighbouring lanes, solid lines
            // half a lane outside the outer ones; beyond them the shoulder
            // still carries the car up to the road's bounds.
            const std::vector<float> lanes = t.lanes();
            for (std::size_t k = 1; k < lanes.size(); ++k) {
                const float x = (lanes[k - 1] + lanes[k]) * 0.5f - cx_;
                for (float z = phase; z < L; z += 4.0f) strip(2, x - 0.035f, x + 0.035f, 0.004f, z, z + 1.6f);
            }
            const float half = (lanes[1] - lanes[0]) * 0.5f;
            for (const float x : {lanes.front() - half - cx_, lanes.back() + half - cx_})
                strip(2, x - 0.04f, x + 0.04f, 0.004f, 0, L);
            for (float side : {-1.0f, 1.0f}) {
                if (city) {
                    // Kerbs and raised pavements.
                    b.slot(3).box(Vec3(side * (hr + 0.1f), 0.06f, L * 0.5f), Vec3(0.2f, 0.12f, L));
                    const float a = side * (hr + 0.2f), c = side * (hr + 4.0f);
                    strip(3, std::min(a, c), std::max(a, c), 0.12f, 0, L);
                    const float g0 = side * (hr + 4.0f), g1 = side * 70.0f;
                    strip(4, std::min(g0, g1), std::max(g0, g1), 0.0f, 0, L);
                } else {
                    const float a = side * hr, c = side * (hr + 1.6f);
                    strip(3, std::min(a, c), std::max(a, c), -0.005f, 0, L);
                    const float g0 = side * (hr + 1.6f), g1 = side * 70.0f;
                    strip(4, std::min(g0, g1), std::max(g0, g1), -0.01f, 0, L);
                }
            }
            return b.build();
        });
        chunks_.place(mesh, materials, Vec3(cx_, 0, L * static_cast<float>(chunk)));
    }
}

void RoadBuilder::posts() {
    const LevelTheme& t = theme_;
    const float hr = asphaltHalfWidth(t);
    auto reflector = lib_.material("Reflector_" + t.name, t.reflector);
    reflector->setColor("_EmissionColor", Color(t.reflector.r * 0.6f, t.reflector.g * 0.6f, t.reflector.b * 0.6f));
    const std::vector<std::shared_ptr<eng::Material>> looks{lib_.material("Post_" + t.name, t.post), reflector};
    // Which post, how far out, and whether on both sides.
    PropMeshes::Post kind = PropMeshes::Post::Delineator;
    float out = hr + 1.0f;
    bool bothSides = true;
    switch (t.scenery) {
    case Scenery::City:
    case Scenery::NightCity:
    case Scenery::Metropolis:
        kind = PropMeshes::Post::Bollard;
        out = hr + 0.45f;
        break;
    case Scenery::Desert:
        kind = PropMeshes::Post::TelegraphPole;
        out = hr + 4.0f;
        bothSides = false;
        break;
    case Scenery::Dunes:
        kind = PropMeshes::Post::Stake;
        out = hr + 2.5f;
        break;
    case Scenery::Egypt:
        kind = PropMeshes::Post::Column;
        out = hr + 2.6f;
        break;
    case Scenery::Japan:
        kind = PropMeshes::Post::Lantern;
        out = hr + 1.6f;
        break;
    case Scenery::Snow:
        kind = PropMeshes::Post::SnowPole;
        out = hr + 0.9f;
        break;
    case Scenery::Countryside:
        break;
    }
    const auto mesh = PropMeshes::roadsidePost(kind);
    for (float z = t.postSpacing * 0.5f; z < SceneryBuilder::tileLength; z += t.postSpacing)
        for (float side : {-1.0f, 1.0f}) {
            if (!bothSides && side > 0) continue;
            chunks_.placeDetail(mesh, looks, Vec3(cx_ + side * out, 0, z));
        }
}

void RoadBuilder::rails() {
    const float x = asphaltHalfWidth(theme_) + 0.5f;
    constexpr float L = SceneryBuilder::chunkLength;
    for (int chunk = 0; chunk < SceneryBuilder::chunksPerTile; ++chunk) {
        const float phase = dashPhase(chunk);
        auto mesh = ContentLibrary::mesh(PropMeshes::key("Prop/Rails/%.2f/%.2f", x, phase), [x, phase] {
            MeshBuilder b("GuardRails");
            for (float side : {-1.0f, 1.0f}) {
                for (float z = phase; z < L; z += 4.0f) b.box(Vec3(side * x, 0.22f, z), Vec3(0.08f, 0.45f, 0.08f));
                b.box(Vec3(side * (x - 0.04f), 0.36f, L * 0.5f), Vec3(0.04f, 0.14f, L));
            }
            return b.build();
        });
        chunks_.place(mesh, {lib_.material("Rail", Color(0.7f, 0.72f, 0.75f))},
                      Vec3(cx_, 0, L * static_cast<float>(chunk)));
    }
}

}  // namespace content
