#include "content/SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/ContentLibrary.h"
#include "content/MeshBatch.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "platform/render/Light.h"
#include "run/BladeRot.h"
#include "run/DirRot.h"
#include "run/HeadLight.h"
#include "run/Rotate.h"
#include "run/VegetationCorrector.h"
#include "run/spinner/Rotate.h"
#include "run/uvscro.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

constexpr float kS = SceneryBuilder::tileLength;
constexpr float kPi = 3.14159265f;

std::string fmt(const char* pattern, float a, float b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, static_cast<double>(a), static_cast<double>(b));
    return buf;
}

bool isCity(Scenery s) { return s == Scenery::City || s == Scenery::NightCity || s == Scenery::Metropolis; }

// ------------------------------------------------------------------ meshes

std::shared_ptr<eng::Mesh> treeMesh() {
    return ContentLibrary::mesh("Prop/Tree", [] {
        MeshBuilder b("Tree");
        b.slot(0).cylinder(Vec3(0, 0.6f, 0), 0.12f, 1.2f, Axis::Y, 6);
        b.slot(1).taper(Vec3(0, 0.9f, 0), 0.95f, 0.2f, 2.2f, 7);
        b.slot(1).taper(Vec3(0, 0.5f, 0), 0.3f, 0.95f, 0.4f, 7);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> pineMesh(bool snowy) {
    return ContentLibrary::mesh(snowy ? "Prop/SnowPine" : "Prop/Pine", [snowy] {
        MeshBuilder b("Pine");
        b.slot(0).cylinder(Vec3(0, 0.4f, 0), 0.12f, 0.8f, Axis::Y, 6);
        b.slot(1).taper(Vec3(0, 0.6f, 0), 1.0f, 0.0f, 1.6f, 8);
        b.slot(1).taper(Vec3(0, 1.4f, 0), 0.8f, 0.0f, 1.4f, 8);
        b.slot(1).taper(Vec3(0, 2.1f, 0), 0.55f, 0.0f, 1.2f, 8);
        if (snowy) {
            b.slot(2).taper(Vec3(0, 2.85f, 0), 0.26f, 0.0f, 0.46f, 8);
            b.slot(2).taper(Vec3(0, 1.62f, 0), 0.86f, 0.75f, 0.06f, 8);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> bushMesh() {
    return ContentLibrary::mesh("Prop/Bush", [] {
        MeshBuilder b("Bush");
        b.taper(Vec3(0), 0.55f, 0.7f, 0.35f, 6);
        b.taper(Vec3(0, 0.35f, 0), 0.7f, 0.3f, 0.4f, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> palmMesh() {
    return ContentLibrary::mesh("Prop/Palm", [] {
        MeshBuilder b("Palm");
        b.slot(0).cylinder(Vec3(0, 0.75f, 0), 0.13f, 1.5f, Axis::Y, 6);
        b.slot(0).cylinder(Vec3(0.08f, 2.2f, 0), 0.12f, 1.5f, Axis::Y, 6);
        b.slot(0).cylinder(Vec3(0.2f, 3.65f, 0), 0.1f, 1.5f, Axis::Y, 6);
        const Vec3 top(0.22f, 4.4f, 0);
        for (int k = 0; k < 7; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 7;
            const Vec3 dir(std::cos(a), 0, std::sin(a)), side(-dir.z, 0, dir.x);
            const Vec3 tip = top + dir * 1.7f + Vec3(0, -0.6f, 0), mid = top + dir * 0.9f + Vec3(0, 0.05f, 0);
            for (float face : {1.0f, -1.0f}) {
                b.slot(1).quad(top - side * 0.06f, mid - side * 0.28f, tip, tip, Vec3(0, face, 0));
                b.slot(1).quad(top + side * 0.06f, mid + side * 0.28f, tip, tip, Vec3(0, face, 0));
                b.slot(1).quad(top - side * 0.06f, top + side * 0.06f, mid + side * 0.28f, mid - side * 0.28f,
                               Vec3(0, face, 0));
            }
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> turbineTowerMesh() {
    return ContentLibrary::mesh("Prop/TurbineTower", [] {
        MeshBuilder b("TurbineTower");
        b.taper(Vec3(0), 0.4f, 0.18f, 14.0f, 8);
        b.box(Vec3(0, 14.25f, 0.2f), Vec3(0.55f, 0.55f, 1.3f));
        return b.build();
    });
}

// Three blades in the xy plane, turning about z.
std::shared_ptr<eng::Mesh> turbineRotorMesh() {
    return ContentLibrary::mesh("Prop/TurbineRotor", [] {
        MeshBuilder b("TurbineRotor");
        b.cylinder(Vec3(0), 0.28f, 0.45f, Axis::Z, 8);
        for (int k = 0; k < 3; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 3 + kPi / 2;
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            b.prism({side * 0.16f + dir * 0.2f, dir * 6.0f + side * 0.04f, dir * 6.0f - side * 0.04f,
                     -side * 0.1f + dir * 0.2f},
                    Axis::Z, -0.05f, 0.05f);
        }
        return b.build();
    });
}

// Slot 0 frame and posts, slot 1 the printed face (towards the traffic, -z).
std::shared_ptr<eng::Mesh> billboardMesh() {
    return ContentLibrary::mesh("Prop/Billboard", [] {
        MeshBuilder b("Billboard");
        for (float side : {-1.0f, 1.0f}) b.slot(0).cylinder(Vec3(side * 2.0f, 2.3f, 0.1f), 0.1f, 4.6f, Axis::Y, 6);
        b.slot(0).box(Vec3(0, 4.2f, 0.05f), Vec3(5.0f, 2.4f, 0.12f));
        b.slot(1).box(Vec3(0, 4.2f, -0.03f), Vec3(4.7f, 2.1f, 0.04f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> screenMesh() {
    return ContentLibrary::mesh("Prop/BillboardScreen", [] {
        MeshBuilder b("BillboardScreen");
        b.quad(Vec3(-2.3f, -1.0f, 0), Vec3(2.3f, -1.0f, 0), Vec3(2.3f, 1.0f, 0), Vec3(-2.3f, 1.0f, 0), Vec3(0, 0, -1));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> poleMesh(float height, float radius) {
    return ContentLibrary::mesh(fmt("Prop/Pole/%.2f/%.2f", height, radius), [=] {
        MeshBuilder b("Pole");
        b.cylinder(Vec3(0, height * 0.5f, 0), radius, height, Axis::Y, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> boxMesh(const Vec3& size) {
    return ContentLibrary::mesh(fmt("Prop/Box/%.2f/%.2f", size.x, size.y) + fmt("/%.2f", size.z), [=] {
        MeshBuilder b("Box");
        b.box(Vec3(0), size);
        return b.build();
    });
}

// Walls (slot 0), window bands on the three faces a driver sees (slot 1), roof (slot 2).
std::shared_ptr<eng::Mesh> buildingMesh(const Vec3& size) {
    return ContentLibrary::mesh(fmt("Prop/Building/%.1f/%.1f", size.x, size.y) + fmt("/%.1f", size.z), [=] {
        MeshBuilder b("Building");
        const float w = size.x, h = size.y, d = size.z;
        b.slot(0).box(Vec3(0, h * 0.5f, 0), size);
        const float fw = w * 0.42f, fd = d * 0.42f, e = 0.02f;
        for (float y = 1.4f; y < h - 0.8f; y += 1.7f) {
            const float lo = y - 0.38f, hi = y + 0.38f;
            b.slot(1).quad(Vec3(-fw, lo, -d * 0.5f - e), Vec3(fw, lo, -d * 0.5f - e), Vec3(fw, hi, -d * 0.5f - e),
                           Vec3(-fw, hi, -d * 0.5f - e), Vec3(0, 0, -1));
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (w * 0.5f + e);
                b.slot(1).quad(Vec3(x, lo, -fd), Vec3(x, lo, fd), Vec3(x, hi, fd), Vec3(x, hi, -fd), Vec3(side, 0, 0));
            }
        }
        b.slot(2).box(Vec3(0, h + 0.15f, 0), Vec3(w * 1.03f, 0.3f, d * 1.03f));
        return b.build();
    });
}

// Pole with an arm reaching towards +x and a lamp head at its end.
std::shared_ptr<eng::Mesh> streetLampMesh() {
    return ContentLibrary::mesh("Prop/StreetLamp", [] {
        MeshBuilder b("StreetLamp");
        b.cylinder(Vec3(0, 2.0f, 0), 0.06f, 4.0f, Axis::Y, 6);
        b.box(Vec3(0.5f, 4.0f, 0), Vec3(1.0f, 0.06f, 0.06f));
        b.box(Vec3(1.0f, 3.95f, 0), Vec3(0.36f, 0.1f, 0.2f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> beamMesh() {
    return ContentLibrary::mesh("Prop/SearchBeam", [] {
        MeshBuilder b("SearchBeam");
        b.taper(Vec3(0), 0.25f, 2.2f, 45.0f, 8);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> cactusMesh() {
    return ContentLibrary::mesh("Prop/Cactus", [] {
        MeshBuilder b("Cactus");
        b.cylinder(Vec3(0, 1.1f, 0), 0.22f, 2.2f, Axis::Y, 8);
        b.box(Vec3(0.35f, 0.95f, 0), Vec3(0.5f, 0.22f, 0.22f));
        b.cylinder(Vec3(0.55f, 1.35f, 0), 0.14f, 0.8f, Axis::Y, 6);
        b.box(Vec3(-0.3f, 1.35f, 0), Vec3(0.4f, 0.2f, 0.2f));
        b.cylinder(Vec3(-0.45f, 1.65f, 0), 0.12f, 0.6f, Axis::Y, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> rockMesh() {
    return ContentLibrary::mesh("Prop/Rock", [] {
        MeshBuilder b("Rock");
        b.taper(Vec3(0, -0.1f, 0), 1.0f, 0.55f, 0.9f, 5, 17);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> mesaMesh() {
    return ContentLibrary::mesh("Prop/Mesa", [] {
        MeshBuilder b("Mesa");
        b.taper(Vec3(0), 26.0f, 19.0f, 18.0f, 7, 10);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> duneMesh() {
    return ContentLibrary::mesh("Prop/Dune", [] {
        MeshBuilder b("Dune");
        b.taper(Vec3(0, -0.2f, 0), 16.0f, 6.0f, 3.0f, 7);
        b.taper(Vec3(0, 2.8f, 0), 6.0f, 1.0f, 1.2f, 7);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> waterMesh(float width, float length) {
    return ContentLibrary::mesh(fmt("Prop/Water/%.1f/%.1f", width, length), [=] {
        MeshBuilder b("Water");
        b.quad(Vec3(0, 0, 0), Vec3(width, 0, 0), Vec3(width, 0, length), Vec3(0, 0, length), Vec3(0, 1, 0));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> windpumpTowerMesh() {
    return ContentLibrary::mesh("Prop/WindpumpTower", [] {
        MeshBuilder b("WindpumpTower");
        b.taper(Vec3(0), 0.85f, 0.12f, 6.0f, 4, 45);
        b.box(Vec3(0, 6.2f, -0.9f), Vec3(0.05f, 0.6f, 1.4f));  // tail vane
        return b.build();
    });
}

// Twelve narrow blades in the xy plane.
std::shared_ptr<eng::Mesh> windpumpWheelMesh() {
    return ContentLibrary::mesh("Prop/WindpumpWheel", [] {
        MeshBuilder b("WindpumpWheel");
        b.cylinder(Vec3(0), 0.12f, 0.2f, Axis::Z, 6);
        for (int k = 0; k < 12; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 12;
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            b.prism({dir * 0.3f - side * 0.04f, dir * 1.2f - side * 0.14f, dir * 1.2f + side * 0.14f,
                     dir * 0.3f + side * 0.04f},
                    Axis::Z, -0.02f, 0.02f);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> dishMesh() {
    return ContentLibrary::mesh("Prop/Dish", [] {
        MeshBuilder b("Dish");
        b.taper(Vec3(0), 0.25f, 1.6f, 0.5f, 10);
        b.cylinder(Vec3(0, 0.9f, 0), 0.05f, 1.0f, Axis::Y, 4);
        return b.build();
    });
}

// A gate spanning the road: posts just outside the asphalt.
std::shared_ptr<eng::Mesh> toriiMesh(float halfSpan) {
    return ContentLibrary::mesh(fmt("Prop/Torii/%.2f", halfSpan), [=] {
        MeshBuilder b("Torii");
        for (float side : {-1.0f, 1.0f}) b.slot(0).cylinder(Vec3(side * halfSpan, 2.6f, 0), 0.25f, 5.2f, Axis::Y, 8);
        b.slot(0).box(Vec3(0, 4.3f, 0), Vec3(halfSpan * 2 + 0.6f, 0.35f, 0.4f));
        b.slot(1).box(Vec3(0, 5.05f, 0), Vec3(halfSpan * 2 + 1.6f, 0.4f, 0.55f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> pagodaMesh() {
    return ContentLibrary::mesh("Prop/Pagoda", [] {
        MeshBuilder b("Pagoda");
        float y = 0, r = 4.0f;
        for (int level = 0; level < 4; ++level) {
            b.slot(0).taper(Vec3(0, y, 0), r, r * 0.95f, 3.0f, 4, 45);
            b.slot(1).taper(Vec3(0, y + 3.0f, 0), r * 1.6f, r * 0.7f, 1.0f, 4, 45);
            y += 4.0f;
            r *= 0.8f;
        }
        b.slot(1).cylinder(Vec3(0, y + 1.5f, 0), 0.12f, 3.0f, Axis::Y, 6);
        return b.build();
    });
}

// Four blades in the local xz plane, turning about the local up axis.
std::shared_ptr<eng::Mesh> pinwheelMesh() {
    return ContentLibrary::mesh("Prop/Pinwheel", [] {
        MeshBuilder b("Pinwheel");
        for (int k = 0; k < 4; ++k) {
            const float a = kPi * 0.5f * static_cast<float>(k);
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            b.slot(static_cast<std::size_t>(k % 2)).prism({Vec2(0), dir * 0.45f, dir * 0.3f + side * 0.25f}, Axis::Y, -0.01f, 0.01f);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> snowmanMesh() {
    return ContentLibrary::mesh("Prop/Snowman", [] {
        MeshBuilder b("Snowman");
        auto ball = [&](float y, float r) {
            b.slot(0).taper(Vec3(0, y - r, 0), r * 0.6f, r, r, 8);
            b.slot(0).taper(Vec3(0, y, 0), r, r * 0.6f, r, 8);
        };
        ball(0.55f, 0.55f);
        ball(1.45f, 0.4f);
        ball(2.1f, 0.28f);
        b.slot(1).cylinder(Vec3(0, 2.5f, 0), 0.22f, 0.3f, Axis::Y, 8);
        b.slot(1).cylinder(Vec3(0, 2.36f, 0), 0.32f, 0.04f, Axis::Y, 8);
        b.slot(2).prism({{-0.05f, -0.05f}, {0.05f, -0.05f}, {0, 0.05f}}, Axis::Z, -0.6f, -0.25f, Vec3(0, 2.1f, 0));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> pyramidMesh() {
    return ContentLibrary::mesh("Prop/Pyramid", [] {
        MeshBuilder b("Pyramid");
        b.taper(Vec3(0), 1.0f, 0.0f, 0.9f, 4, 45);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> obeliskMesh() {
    return ContentLibrary::mesh("Prop/Obelisk", [] {
        MeshBuilder b("Obelisk");
        b.slot(0).box(Vec3(0, 0.3f, 0), Vec3(1.6f, 0.6f, 1.6f));
        b.slot(0).taper(Vec3(0, 0.6f, 0), 0.7f, 0.45f, 9.0f, 4, 45);
        b.slot(1).taper(Vec3(0, 9.6f, 0), 0.45f, 0.0f, 0.8f, 4, 45);
        return b.build();
    });
}

}  // namespace

// ------------------------------------------------------------------ dice

float SceneryBuilder::Dice::unit() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

float SceneryBuilder::Dice::range(float lo, float hi) { return lo + (hi - lo) * unit(); }

int SceneryBuilder::Dice::below(int n) {
    const int k = static_cast<int>(unit() * static_cast<float>(n));
    return k < n ? k : n - 1;
}

// ------------------------------------------------------------------ tiles

SceneryBuilder::SceneryBuilder(const LevelTheme& theme, ContentLibrary& library)
    : theme_(theme), lib_(library), cx_(theme.roadCenter()) {}

float SceneryBuilder::asphaltHalfWidth() const { return theme_.roadWidth() * 0.5f + 0.9f; }

void SceneryBuilder::fillTile(ObjectBuilder& content, int index) {
    std::uint32_t seed = 2166136261u;
    for (char ch : theme_.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
    Dice dice{seed ^ (static_cast<std::uint32_t>(index) * 2654435761u)};
    for (MeshBatch& b : batch_) b.clear();
    road();
    switch (theme_.scenery) {
    case Scenery::Countryside:
        countryside(content, dice);
        break;
    case Scenery::City:
        city(content, dice, false, false);
        break;
    case Scenery::NightCity:
        city(content, dice, true, false);
        break;
    case Scenery::Metropolis:
        city(content, dice, false, true);
        break;
    case Scenery::Desert:
        desert(content, dice);
        break;
    case Scenery::Dunes:
        dunes(content, dice);
        break;
    case Scenery::Egypt:
        egypt(content, dice);
        break;
    case Scenery::Japan:
        japan(content, dice);
        break;
    case Scenery::Snow:
        snow(content, dice);
        break;
    }
    // Everything that never moves on its own is one renderer per stretch.
    for (int c = 0; c < chunksPerTile; ++c) {
        if (batch_[c].empty()) continue;
        auto [mesh, materials] =
            batch_[c].merge("Batch/" + theme_.name + "/" + std::to_string(index) + "/" + std::to_string(c));
        content.child("Scenery").mesh(mesh, materials);
    }
}

void SceneryBuilder::place(std::shared_ptr<eng::Mesh> mesh, std::vector<std::shared_ptr<eng::Material>> materials,
                           const Vec3& position, const Vec3& euler, const Vec3& scale) {
    const int c = static_cast<int>(std::floor(position.z / chunkLength));
    batch_[static_cast<std::size_t>(std::clamp(c, 0, chunksPerTile - 1))].add(std::move(mesh), materials,
                                                                             MeshBatch::pose(position, euler, scale));
}

std::shared_ptr<eng::Material> SceneryBuilder::groundLayer(std::shared_ptr<eng::Material> m) {
    m->renderQueue = eng::Material::backgroundQueue;
    m->setFloat("_ZWrite", 0);
    m->setFloat("_ZTest", 8);  // always
    return m;
}

float SceneryBuilder::dashPhase(int chunk) {
    // Dashes and posts keep the tile's 4 m rhythm across the stretches.
    const float start = chunkLength * static_cast<float>(chunk);
    return std::ceil(start / 4.0f) * 4.0f - start;
}

void SceneryBuilder::road() {
    const LevelTheme& t = theme_;
    const float hr = asphaltHalfWidth();
    const bool city = isCity(t.scenery);
    // The flat strips are the ground layer: drawn first, without depth
    // (nothing lies under them and, flat, they never hide one another; the
    // markings follow the asphalt they lie on). The city's shoulder carries
    // kerbs and raised pavements and keeps the depth test.
    auto shoulder = lib_.material("Shoulder_" + t.name, t.shoulder);
    const std::vector<std::shared_ptr<eng::Material>> materials{
        groundLayer(lib_.material("Asphalt_" + t.name, t.asphalt)),
        groundLayer(lib_.material("Marking_" + t.name, t.marking)), city ? shoulder : groundLayer(shoulder),
        groundLayer(lib_.material("Ground_" + t.name, t.ground))};
    constexpr float L = chunkLength;
    for (int chunk = 0; chunk < chunksPerTile; ++chunk) {
        const float phase = dashPhase(chunk);
        auto mesh = ContentLibrary::mesh("Road/" + t.name + fmt("/%.2f", phase), [&] {
            MeshBuilder b("Road_" + t.name);
            const Vec3 up(0, 1, 0);
            auto strip = [&](std::size_t slot, float x0, float x1, float y, float z0, float z1) {
                b.slot(slot).quad(Vec3(x0, y, z0), Vec3(x1, y, z0), Vec3(x1, y, z1), Vec3(x0, y, z1), up);
            };
            strip(0, -hr, hr, 0, 0, L);
            // Dashed lines between the lanes, solid lines along the edges.
            const float laneWidth = t.roadWidth() / 4.0f;
            for (int k = 1; k <= 3; ++k) {
                const float x = t.xLimitLeft - cx_ + laneWidth * static_cast<float>(k);
                for (float z = phase; z < L; z += 4.0f) strip(1, x - 0.035f, x + 0.035f, 0.004f, z, z + 1.6f);
            }
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (hr - 0.15f);
                strip(1, x - 0.04f, x + 0.04f, 0.004f, 0, L);
            }
            for (float side : {-1.0f, 1.0f}) {
                if (city) {
                    // Kerbs and raised pavements.
                    b.slot(2).box(Vec3(side * (hr + 0.1f), 0.06f, L * 0.5f), Vec3(0.2f, 0.12f, L));
                    const float a = side * (hr + 0.2f), c = side * (hr + 4.0f);
                    strip(2, std::min(a, c), std::max(a, c), 0.12f, 0, L);
                    const float g0 = side * (hr + 4.0f), g1 = side * 70.0f;
                    strip(3, std::min(g0, g1), std::max(g0, g1), 0.0f, 0, L);
                } else {
                    const float a = side * hr, c = side * (hr + 1.6f);
                    strip(2, std::min(a, c), std::max(a, c), -0.005f, 0, L);
                    const float g0 = side * (hr + 1.6f), g1 = side * 70.0f;
                    strip(3, std::min(g0, g1), std::max(g0, g1), -0.01f, 0, L);
                }
            }
            return b.build();
        });
        place(mesh, materials, Vec3(cx_, 0, L * static_cast<float>(chunk)));
    }
}

void SceneryBuilder::rails() {
    const float x = asphaltHalfWidth() + 0.5f;
    constexpr float L = chunkLength;
    for (int chunk = 0; chunk < chunksPerTile; ++chunk) {
        const float phase = dashPhase(chunk);
        auto mesh = ContentLibrary::mesh(fmt("Prop/Rails/%.2f/%.2f", x, phase), [x, phase] {
            MeshBuilder b("GuardRails");
            for (float side : {-1.0f, 1.0f}) {
                for (float z = phase; z < L; z += 4.0f) b.box(Vec3(side * x, 0.22f, z), Vec3(0.08f, 0.45f, 0.08f));
                b.box(Vec3(side * (x - 0.04f), 0.36f, L * 0.5f), Vec3(0.04f, 0.14f, L));
            }
            return b.build();
        });
        place(mesh, {lib_.material("Rail", Color(0.7f, 0.72f, 0.75f))}, Vec3(cx_, 0, L * static_cast<float>(chunk)));
    }
}

ObjectBuilder SceneryBuilder::vegetation(ObjectBuilder& content, const char* name) {
    ObjectBuilder group = content.child(name);
    auto& corrector = group.add<VegetationCorrector>();
    corrector.ScaleMultiplier = 1.0f;
    corrector.RotationCorrector = 0.0f;
    corrector.SmallCorrector = 1.5f;
    return group;
}

// ------------------------------------------------------------------ props

// Trees and palms join the tile's merged scenery; shrubs stay separate
// objects in the tile's vegetation group.
void SceneryBuilder::tree(float x, float z, float scale, bool blossom) {
    place(treeMesh(), {lib_.material("Bark", Color(0.36f, 0.24f, 0.15f)),
                       blossom ? lib_.material("Blossom", Color(0.98f, 0.7f, 0.82f))
                               : lib_.material("Leaves", Color(0.2f, 0.45f, 0.16f))},
          Vec3(cx_ + x, 0, z), Vec3(0, z * 37.0f, 0), Vec3(scale));
}

void SceneryBuilder::pine(float x, float z, float scale, bool snowy) {
    place(pineMesh(snowy), {lib_.material("Bark", Color(0.36f, 0.24f, 0.15f)),
                            lib_.material("Needles", Color(0.1f, 0.32f, 0.18f)),
                            lib_.material("Snow", Color(0.96f, 0.97f, 1.0f))},
          Vec3(cx_ + x, 0, z), Vec3(0, z * 37.0f, 0), Vec3(scale));
}

void SceneryBuilder::bush(ObjectBuilder& group, int n, float x, float z, float scale) {
    group.child("V_Bush_" + std::to_string(n))
        .at(cx_ + x, 0, z)
        .scale(scale)
        .mesh(bushMesh(), lib_.material("Shrub", Color(0.24f, 0.4f, 0.14f)));
}

void SceneryBuilder::palm(int n, float x, float z, float scale) {
    place(palmMesh(), {lib_.material("PalmTrunk", Color(0.55f, 0.42f, 0.28f)),
                       lib_.material("PalmLeaves", Color(0.2f, 0.55f, 0.2f))},
          Vec3(cx_ + x, 0, z), Vec3(0, static_cast<float>(n * 47 % 360), 0), Vec3(scale));
}

void SceneryBuilder::windTurbine(ObjectBuilder& content, float x, float z, float bladeSpeed) {
    auto white = lib_.material("TurbineWhite", Color(0.93f, 0.94f, 0.95f));
    place(turbineTowerMesh(), {white}, Vec3(cx_ + x, 0, z));
    // The rotor faces along the road and spins about its own z axis.
    ObjectBuilder rotor = content.child("TurbineRotor").at(cx_ + x, 14.25f, z - 0.55f).mesh(turbineRotorMesh(), white);
    rotor.add<BladeRot>().Speed = bladeSpeed;
}

void SceneryBuilder::billboard(ObjectBuilder& content, float x, float z, bool screen) {
    static const Color faces[] = {Color(0.9f, 0.3f, 0.2f), Color(0.2f, 0.5f, 0.85f), Color(0.95f, 0.8f, 0.2f)};
    const int k = static_cast<int>(std::fabs(z)) % 3;
    const Vec3 at(cx_ + x, 0, z), turn(0, x < 0 ? -20.0f : 20.0f, 0);  // turned towards the road
    place(billboardMesh(), {lib_.material("BillboardFrame", Color(0.3f, 0.3f, 0.32f)),
                            lib_.material("BillboardFace_" + std::to_string(k), faces[k])},
          at, turn);
    if (!screen) return;
    // A scrolling advert on an LED screen.
    auto tickerMaterial = lib_.material("BillboardTicker", Color(1, 1, 1), ContentLibrary::unlit);
    tickerMaterial->setMainTexture("billboard_ticker");
    const Vec3 screenAt(MeshBatch::pose(at, turn) * eng::Vec4(0, 4.2f, -0.06f, 1));
    ObjectBuilder ticker = content.child("BillboardScreen").at(screenAt).euler(turn).mesh(screenMesh(), tickerMaterial);
    auto& scroll = ticker.add<uvscro>();
    scroll.uvAnimationRate = Vec2(0.25f, 0);
    scroll.uvAnimationRate2 = Vec2(0.25f, 0);
}

void SceneryBuilder::rotatingSign(ObjectBuilder& content, float x, float z) {
    place(poleMesh(5.0f, 0.09f), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))}, Vec3(cx_ + x, 0, z));
    ObjectBuilder sign = content.child("RotatingSign").at(cx_ + x, 5.3f, z).mesh(
        boxMesh(Vec3(1.8f, 0.9f, 0.3f)), lib_.material("SignRed", Color(0.85f, 0.15f, 0.12f)));
    sign.add<Rotate>();
}

void SceneryBuilder::building(Dice& dice, float x, float z, float height, bool night) {
    static const Color day[] = {Color(0.72f, 0.68f, 0.6f), Color(0.55f, 0.58f, 0.62f), Color(0.8f, 0.75f, 0.68f),
                                Color(0.48f, 0.38f, 0.32f)};
    static const Color dark[] = {Color(0.12f, 0.12f, 0.15f), Color(0.16f, 0.15f, 0.2f), Color(0.1f, 0.11f, 0.13f),
                                 Color(0.18f, 0.16f, 0.16f)};
    // A few footprints and heights in steps of four metres keep the set of meshes small.
    static const float footprints[] = {6, 8, 10};
    const int k = dice.below(4);
    const float w = footprints[dice.below(3)], d = footprints[dice.below(3)];
    const Vec3 size(w, std::max(8.0f, std::round(height / 4.0f) * 4.0f), d);
    auto wall = night ? lib_.material("WallNight_" + std::to_string(k), dark[k])
                      : lib_.material("Wall_" + std::to_string(k), day[k]);
    auto windows = night ? lib_.material("WindowLit", Color(1.0f, 0.85f, 0.45f), ContentLibrary::unlit)
                         : lib_.material("Window", Color(0.35f, 0.45f, 0.55f));
    place(buildingMesh(size), {wall, windows, lib_.material("Roof", Color(0.25f, 0.25f, 0.27f))},
          Vec3(cx_ + x + (x < 0 ? -w * 0.5f : w * 0.5f), 0, z + d * 0.5f));
}

void SceneryBuilder::streetLamp(ObjectBuilder& content, float x, float z) {
    // The arm reaches over the road from either side.
    const Vec3 at(cx_ + x, 0.12f, z), turn(0, x < 0 ? 0.0f : 180.0f, 0);
    place(streetLampMesh(), {lib_.material("LampPost", Color(0.3f, 0.32f, 0.34f))}, at, turn);
    const Vec3 head(MeshBatch::pose(at, turn) * eng::Vec4(1.0f, 3.88f, 0, 1));
    ObjectBuilder glow = content.child("LampLight").at(head);
    glow.add<HeadLight>();  // lit on the night level only
    auto& light = glow.add<eng::Light>();
    light.type = eng::LightType::Point;
    light.color = Color(1.0f, 0.85f, 0.55f);
    light.intensity = 1.2f;
    light.range = 12;
    glow.mesh(boxMesh(Vec3(0.3f, 0.04f, 0.16f)), lib_.material("LampGlow", Color(1.0f, 0.9f, 0.6f), ContentLibrary::unlit));
}

void SceneryBuilder::searchlight(ObjectBuilder& content, float x, float z, float swing, float rate) {
    place(boxMesh(Vec3(1.0f, 0.6f, 1.0f)), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))}, Vec3(cx_ + x, 0.3f, z));
    ObjectBuilder pivot = content.child("Searchlight").at(cx_ + x, 0.6f, z);
    auto& dir = pivot.add<DirRot>();
    dir.Degrees = swing;
    dir.Speed = rate;
    pivot.child("Beam").euler(20, 0, 0).mesh(beamMesh(), lib_.material("SearchBeam", Color(0.8f, 0.85f, 1.0f, 0.12f),
                                                                       ContentLibrary::transparent));
}

void SceneryBuilder::cactus(float x, float z, float scale) {
    place(cactusMesh(), {lib_.material("Cactus", Color(0.25f, 0.5f, 0.25f))}, Vec3(cx_ + x, 0, z), Vec3(0, z * 13.0f, 0),
          Vec3(scale));
}

void SceneryBuilder::rock(float x, float z, float scale, float yaw) {
    const Color c(theme_.ground.r * 0.7f, theme_.ground.g * 0.66f, theme_.ground.b * 0.62f);
    place(rockMesh(), {lib_.material("Rock_" + theme_.name, c)}, Vec3(cx_ + x, 0, z), Vec3(0, yaw, 0),
          Vec3(scale, scale * 0.8f, scale));
}

void SceneryBuilder::scatterRock(Dice& dice, float near, float far, float z, float smallest, float largest) {
    const float d = dice.range(near, far), scale = dice.range(smallest, largest), yaw = dice.range(0, 360);
    rock(-(asphaltHalfWidth() + d), z, scale, yaw);
}

void SceneryBuilder::water(ObjectBuilder& content, float x0, float x1, const Vec2& rate, float y) {
    const float a = std::min(x0, x1), b = std::max(x0, x1);
    auto material = lib_.material("Water_" + theme_.name,
                                  theme_.scenery == Scenery::Snow ? Color(0.75f, 0.85f, 0.92f, 0.9f)
                                                                  : Color(0.2f, 0.45f, 0.6f, 0.85f),
                                  ContentLibrary::water);
    material->setMainTexture("water_ripples");
    material->setTexture("_DetailTex", "water_detail");
    ObjectBuilder pool = content.child("Water").at(cx_ + a, y, 0).mesh(waterMesh(b - a, kS), material);
    auto& scroll = pool.add<uvscro>();
    scroll.textureName = "_MainTex";
    scroll.textureName2 = "_DetailTex";
    scroll.uvAnimationRate = rate;
    scroll.uvAnimationRate2 = Vec2(-rate.x * 0.6f + 0.01f, rate.y * 0.5f);
}

void SceneryBuilder::windpump(ObjectBuilder& content, float x, float z) {
    auto metal = lib_.material("RustyMetal", Color(0.5f, 0.36f, 0.26f));
    place(windpumpTowerMesh(), {metal}, Vec3(cx_ + x, 0, z));
    ObjectBuilder wheel = content.child("WindpumpWheel").at(cx_ + x, 6.2f, z + 0.1f).mesh(windpumpWheelMesh(), metal);
    wheel.add<BladeRot>().Speed = 140;
}

void SceneryBuilder::radarDish(ObjectBuilder& content, float x, float z) {
    place(poleMesh(4.0f, 0.12f), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))}, Vec3(cx_ + x, 0, z));
    ObjectBuilder turn = content.child("RadarTurntable").at(cx_ + x, 4.0f, z);
    turn.add<spinner::Rotate>().speed = 45;
    turn.child("Dish").euler(-60, 0, 0).mesh(dishMesh(), lib_.material("DishWhite", Color(0.92f, 0.92f, 0.9f)));
}

void SceneryBuilder::torii(float x, float z) {
    const float half = asphaltHalfWidth() + 0.9f;
    place(toriiMesh(half), {lib_.material("ToriiRed", Color(0.8f, 0.15f, 0.1f)),
                            lib_.material("Lacquer", Color(0.08f, 0.06f, 0.06f))},
          Vec3(cx_ + x, 0, z));
}

void SceneryBuilder::pagoda(float x, float z) {
    place(pagodaMesh(), {lib_.material("PagodaWall", Color(0.85f, 0.8f, 0.7f)),
                         lib_.material("PagodaRoof", Color(0.2f, 0.22f, 0.25f))},
          Vec3(cx_ + x, 0, z));
}

void SceneryBuilder::pinwheel(ObjectBuilder& content, float x, float z) {
    place(poleMesh(1.6f, 0.03f), {lib_.material("Bamboo", Color(0.6f, 0.65f, 0.3f))}, Vec3(cx_ + x, 0, z));
    // Turned so that its up axis points along the road: it spins facing the traffic.
    ObjectBuilder blades = content.child("Pinwheel").at(cx_ + x, 1.6f, z - 0.05f).euler(90, 0, 0);
    blades.mesh(pinwheelMesh(), {lib_.material("PinwheelRed", Color(0.9f, 0.2f, 0.25f)),
                                 lib_.material("PinwheelBlue", Color(0.2f, 0.4f, 0.9f))});
    blades.add<spinner::Rotate>().speed = 220;
}

void SceneryBuilder::snowman(float x, float z) {
    place(snowmanMesh(), {lib_.material("Snow", Color(0.96f, 0.97f, 1.0f)), lib_.material("Coal", Color(0.06f, 0.06f, 0.06f)),
                          lib_.material("Carrot", Color(0.95f, 0.5f, 0.1f))},
          Vec3(cx_ + x, 0, z), Vec3(0, 180, 0));
}

void SceneryBuilder::pyramid(float x, float z, float size) {
    place(pyramidMesh(), {lib_.material("Sandstone", Color(0.85f, 0.72f, 0.48f))}, Vec3(cx_ + x, 0, z), Vec3(0),
          Vec3(size));
}

void SceneryBuilder::obelisk(float x, float z) {
    place(obeliskMesh(), {lib_.material("Sandstone", Color(0.85f, 0.72f, 0.48f)),
                          lib_.material("Gilt", Color(0.9f, 0.75f, 0.25f))},
          Vec3(cx_ + x, 0, z));
}

// ------------------------------------------------------------------ level kinds

void SceneryBuilder::countryside(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    rails();
    water(content, hr + 22, hr + 36, Vec2(0.02f, 0.08f));
    ObjectBuilder trees = vegetation(content, "Vegetation");
    int n = 0;
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(2, 8); z < kS; z += dice.range(10, 20)) {
            const float d = hr + dice.range(3.5f, side > 0 ? 18.0f : 26.0f);
            if (dice.unit() < 0.7f)
                tree(side * d, z, dice.range(0.9f, 1.5f), false);
            else
                bush(trees, n++, side * d, z, dice.range(0.8f, 1.4f));
        }
    for (float z = dice.range(10, 40); z < kS; z += dice.range(70, 95))
    {
        const float d = dice.range(40, 70), spin = dice.range(50, 80);
        windTurbine(content, -(hr + d), z, spin);
    }
    billboard(content, hr + 7, 120, false);
    rotatingSign(content, -(hr + 5), 205);
}

void SceneryBuilder::city(ObjectBuilder& content, Dice& dice, bool night, bool metropolis) {
    const float hr = asphaltHalfWidth();
    // A park with a pond interrupts the right-hand blocks in the big city.
    const float parkFrom = 90, parkTo = 170;
    for (float side : {-1.0f, 1.0f})
        for (float z = 0; z < kS;) {
            if (metropolis && side > 0 && z >= parkFrom && z < parkTo) {
                z = parkTo;
                continue;
            }
            const float height = metropolis ? dice.range(14, 44) : dice.range(8, 26);
            building(dice, side * (hr + 4.5f + dice.range(0, 2.5f)), z, height, night);
            z += dice.range(9, 14);
        }
    for (float side : {-1.0f, 1.0f})
        for (float z = 6; z < kS; z += 35) streetLamp(content, side * (hr + 1.4f), z + (side > 0 ? 17.5f : 0));
    billboard(content, -(hr + 3.2f), 140, true);
    if (!night) rotatingSign(content, hr + 2.8f, 60);
    if (night) {
        searchlight(content, -(hr + 30), 80, 70, 0.15f);
        searchlight(content, hr + 32, 190, 55, 0.2f);
        // Wet asphalt sheen.
        auto wet = lib_.material("WetRoad", Color(0.4f, 0.45f, 0.6f, 0.15f), ContentLibrary::transparent);
        wet->setMainTexture("wet_road");
        ObjectBuilder sheen = content.child("WetRoad").at(cx_ - hr, 0.006f, 0).mesh(waterMesh(hr * 2, kS), wet);
        sheen.add<uvscro>().uvAnimationRate = Vec2(0, 0.03f);
    }
    if (metropolis) {
        ObjectBuilder park = vegetation(content, "Park");
        int n = 0;
        for (float z = parkFrom + 3; z < parkTo - 3; z += dice.range(6, 10)) {
            const float treeX = dice.range(5, 9), treeScale = dice.range(1.0f, 1.4f);
            tree(hr + treeX, z, treeScale, false);
            const float bushX = dice.range(22, 26), bushScale = dice.range(0.8f, 1.2f);
            bush(park, n++, hr + bushX, z + 3, bushScale);
        }
        // The pond is a strip of the tile's width beside the park.
        auto material = lib_.material("Water_" + theme_.name, Color(0.2f, 0.45f, 0.6f, 0.85f), ContentLibrary::water);
        material->setMainTexture("water_ripples");
        material->setTexture("_DetailTex", "water_detail");
        ObjectBuilder pond = content.child("Water").at(cx_ + hr + 11, 0.02f, parkFrom + 10).mesh(
            waterMesh(9, parkTo - parkFrom - 20), material);
        auto& scroll = pond.add<uvscro>();
        scroll.textureName2 = "_DetailTex";
        scroll.uvAnimationRate = Vec2(0.02f, 0.04f);
        scroll.uvAnimationRate2 = Vec2(-0.01f, 0.02f);
    }
}

void SceneryBuilder::desert(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    rails();
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(3, 10); z < kS; z += dice.range(12, 24)) {
            const float d = hr + dice.range(3, 30);
            if (dice.unit() < 0.6f)
                cactus(side * d, z, dice.range(0.8f, 1.5f));
            else
            {
                const float scale = dice.range(0.5f, 1.6f), yaw = dice.range(0, 360);
                rock(side * d, z, scale, yaw);
            }
        }
    for (float z = dice.range(0, 60); z < kS; z += dice.range(110, 150))
    {
        const float side = dice.unit() < 0.5f ? -1.0f : 1.0f;
        const float d = dice.range(90, 140), yaw = dice.range(0, 360);
        place(mesaMesh(), {lib_.material("Mesa", Color(0.72f, 0.42f, 0.28f))}, Vec3(cx_ + side * d, 0, z), Vec3(0, yaw, 0));
    }
    windpump(content, hr + 12, 70);
    radarDish(content, -(hr + 16), 180);
}

void SceneryBuilder::dunes(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(0, 20); z < kS; z += dice.range(28, 45))
        {
            const float d = dice.range(22, 55);
            const float sx = dice.range(0.8f, 1.5f), sy = dice.range(0.7f, 1.3f), sz = dice.range(0.8f, 1.5f);
            place(duneMesh(), {lib_.material("Dune", Color(0.93f, 0.7f, 0.43f))}, Vec3(cx_ + side * (hr + d), 0, z), Vec3(0),
                  Vec3(sx, sy, sz));
        }
    // An oasis: palms around a pool on the right.
    water(content, hr + 9, hr + 20, Vec2(0.015f, 0.03f), -0.03f);
    ObjectBuilder palms = vegetation(content, "Oasis");
    int n = 0;
    for (float z = dice.range(2, 8); z < kS; z += dice.range(9, 16)) {
        const float x = dice.range(4, 8), scale = dice.range(0.9f, 1.3f);
        palm(n++, hr + x, z, scale);
        if (dice.unit() < 0.5f) {
            const float far = dice.range(21, 26), farScale = dice.range(0.9f, 1.3f);
            palm(n++, hr + far, z + 4, farScale);
        }
    }
    for (float z = dice.range(5, 20); z < kS; z += dice.range(30, 45)) bush(palms, n++, hr + dice.range(8, 10), z, 0.8f);
    for (float z = dice.range(5, 15); z < kS; z += dice.range(20, 35))
        scatterRock(dice, 3, 14, z, 0.4f, 1.2f);
}

void SceneryBuilder::egypt(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    rails();
    {
        const float d = dice.range(110, 150), z = dice.range(20, 100), size = dice.range(35, 50);
        pyramid(-(hr + d), z, size);
    }
    if (dice.unit() < 0.6f) {
        const float d = dice.range(170, 210), z = dice.range(140, 230), size = dice.range(25, 40);
        pyramid(-(hr + d), z, size);
    }
    obelisk(-(hr + 6), 50);
    obelisk(hr + 6, 175);
    // The river with palms along its bank.
    water(content, hr + 16, hr + 44, Vec2(0.01f, 0.12f));
    ObjectBuilder bank = vegetation(content, "RiverBank");
    int n = 0;
    for (float z = dice.range(2, 8); z < kS; z += dice.range(8, 14)) {
        const float x = dice.range(8, 14), scale = dice.range(0.9f, 1.4f);
        palm(n++, hr + x, z, scale);
    }
    for (float z = dice.range(10, 25); z < kS; z += dice.range(30, 45)) bush(bank, n++, hr + 15.5f, z, 0.7f);
    for (float z = dice.range(5, 15); z < kS; z += dice.range(18, 30))
        scatterRock(dice, 3, 25, z, 0.4f, 1.4f);
}

void SceneryBuilder::japan(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    rails();
    torii(0, 60);
    {
        const float d = dice.range(45, 70), z = dice.range(100, 200);
        pagoda(-(hr + d), z);
    }
    // Rice paddies on the right, mirrored by the sky.
    water(content, hr + 3, hr + 16, Vec2(0.01f, 0.02f), -0.02f);
    ObjectBuilder trees = vegetation(content, "Vegetation");
    int n = 0;
    for (float z = dice.range(2, 6); z < kS; z += dice.range(7, 14)) {
        const float d = hr + dice.range(3, 22);
        if (dice.unit() < 0.6f)
            tree(-d, z, dice.range(0.9f, 1.3f), true);
        else
            pine(-d, z, dice.range(0.9f, 1.4f), false);
    }
    for (float z = dice.range(2, 8); z < kS; z += dice.range(14, 24)) tree(hr + dice.range(18, 26), z, 1.1f, true);
    for (float z = dice.range(5, 20); z < kS; z += dice.range(30, 45)) bush(trees, n++, -(hr + dice.range(2.5f, 4.0f)), z, 0.9f);
    for (float z = 20; z < kS; z += 55) pinwheel(content, -(hr + 1.2f), z);
}

void SceneryBuilder::snow(ObjectBuilder& content, Dice& dice) {
    const float hr = asphaltHalfWidth();
    rails();
    water(content, -(hr + 20), -(hr + 45), Vec2(0.002f, 0.004f), -0.02f);  // frozen lake
    ObjectBuilder forest = vegetation(content, "Forest");
    int n = 0;
    for (float z = dice.range(1, 5); z < kS; z += dice.range(5, 11)) {
        const float x = dice.range(3, 28), scale = dice.range(0.9f, 1.7f);
        pine(hr + x, z, scale, true);
        if (dice.unit() < 0.5f) {
            const float left = dice.range(3, 16), leftScale = dice.range(0.9f, 1.5f);
            pine(-(hr + left), z + 2, leftScale, true);
        }
    }
    for (float z = dice.range(5, 20); z < kS; z += dice.range(35, 50)) bush(forest, n++, hr + dice.range(2.5f, 4.0f), z, 0.8f);
    snowman(-(hr + 4), 90);
    snowman(hr + 4, 210);
    for (float z = dice.range(20, 60); z < kS; z += dice.range(80, 110)) windTurbine(content, hr + dice.range(40, 65), z, 45);
    for (float z = dice.range(5, 20); z < kS; z += dice.range(30, 50))
        scatterRock(dice, 3, 14, z, 0.5f, 1.3f);
}

}  // namespace content
