/*
 * Fills one road tile with the scenery of its level. dress() seeds a random sequence from the
 * level's name and the tile's index, then passes it to one layout function, which walks along z
 * and calls the prop functions. Still props such as trees and buildings go to chunks_, while
 * moving parts such as rotors, signs and water become child objects of the tile with a script
 * attached. Prop x is measured from the road's centre, negative on the left, and z from the tile's
 * start. Materials are shared by name, so a name has to stand for one look.
 */
#include "content/LevelDressing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentLibrary.h"
#include "content/MeshBatch.h"
#include "content/ObjectBuilder.h"
#include "content/PropMeshes.h"
#include "content/RoadBuilder.h"
#include "content/SceneryBuilder.h"
#include "content/SceneryChunks.h"
#include "platform/core/Random.h"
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

// Length of a tile along z, where the layout loops stop. Props at written-out positions reach z
// 210 and a drawn pyramid can reach 230, so a shorter tile would push them onto the next one.
constexpr float kS = SceneryBuilder::tileLength;

}  // namespace

// ------------------------------------------------------------------ tiles

LevelDressing::LevelDressing(const LevelTheme& theme, ContentLibrary& library, SceneryChunks& chunks)
    : theme_(theme), lib_(library), chunks_(chunks), cx_(theme.roadCenter()) {}

// The layouts add their clearances to this half width, so a level with more lanes moves its
// roadside props outwards by itself.
float LevelDressing::asphaltHalfWidth() const { return RoadBuilder::asphaltHalfWidth(theme_); }

void LevelDressing::dress(ObjectBuilder& content, int index) {
    // FNV-1a hash of the level's name. The cast to unsigned char gives the same hash whether the
    // platform's char is signed or not.
    std::uint32_t seed = 2166136261u;
    for (char ch : theme_.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
    // The same name and index give the same tile again. Multiplying the index by a large odd
    // number spreads neighbouring tiles' seeds far apart; tile 0 uses the name's hash unchanged.
    // The sequence is shared by the whole tile, so adding or removing one draw changes what is
    // placed after it.
    eng::Random dice(seed ^ (static_cast<std::uint32_t>(index) * 2654435761u));
    // The three city kinds share one layout, told apart by the night and metropolis flags in that
    // order. A scenery kind with no case here leaves the tile without dressing.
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
}

// Makes a group whose corrector is set up before the caller adds anything to it. In this code only
// bush() puts objects in such groups; trees, pines and palms go to chunks_ even where the group's
// name suggests otherwise.
ObjectBuilder LevelDressing::vegetation(ObjectBuilder& content, const char* name) {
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
void LevelDressing::tree(float x, float z, float scale, bool blossom) {
    // The yaw comes from z instead of the dice, so neighbours differ without using up a draw: z =
    // 10 gives 370 degrees, the same as 10. Blossom and leaves need separate material names
    // because a name keeps the colour it was first made with.
    chunks_.place(PropMeshes::tree(),
                  {lib_.material("Bark", Color(0.36f, 0.24f, 0.15f)),
                   blossom ? lib_.material("Blossom", Color(0.98f, 0.7f, 0.82f))
                           : lib_.material("Leaves", Color(0.2f, 0.45f, 0.16f))},
                  Vec3(cx_ + x, 0, z), Vec3(0, z * 37.0f, 0), Vec3(scale));
}

// The snow material is passed for both kinds of pine; only the mesh depends on `snowy`.
void LevelDressing::pine(float x, float z, float scale, bool snowy) {
    chunks_.place(
        PropMeshes::pine(snowy),
        {lib_.material("Bark", Color(0.36f, 0.24f, 0.15f)), lib_.material("Needles", Color(0.1f, 0.32f, 0.18f)),
         lib_.material("Snow", Color(0.96f, 0.97f, 1.0f))},
        Vec3(cx_ + x, 0, z), Vec3(0, z * 37.0f, 0), Vec3(scale));
}

// `n` only goes into the object's name, so callers keep one running counter per group to avoid
// duplicates.
void LevelDressing::bush(ObjectBuilder& group, int n, float x, float z, float scale) {
    group.child("V_Bush_" + std::to_string(n))
        .at(cx_ + x, 0, z)
        .scale(scale)
        .mesh(PropMeshes::bush(), lib_.material("Shrub", Color(0.24f, 0.4f, 0.14f)));
}

// `n` only sets the yaw, in steps of 47 degrees wrapped at 360: palm 7 stands at 329 degrees and
// palm 8 at 16, so a row of palms doesn't look copied.
void LevelDressing::palm(int n, float x, float z, float scale) {
    chunks_.place(
        PropMeshes::palm(),
        {lib_.material("PalmTrunk", Color(0.55f, 0.42f, 0.28f)), lib_.material("PalmLeaves", Color(0.2f, 0.55f, 0.2f))},
        Vec3(cx_ + x, 0, z), Vec3(0, static_cast<float>(n * 47 % 360), 0), Vec3(scale));
}

void LevelDressing::windTurbine(ObjectBuilder& content, float x, float z, float bladeSpeed) {
    auto white = lib_.material("TurbineWhite", Color(0.93f, 0.94f, 0.95f));
    // Only the tower can be merged. The rotor has to stay an object of its own to turn, and its
    // height of 14.25 has to match the top of the tower mesh.
    chunks_.place(PropMeshes::turbineTower(), {white}, Vec3(cx_ + x, 0, z));
    // The rotor faces along the road and spins about its own z axis.
    ObjectBuilder rotor =
        content.child("TurbineRotor").at(cx_ + x, 14.25f, z - 0.55f).mesh(PropMeshes::turbineRotor(), white);
    rotor.add<BladeRot>().Speed = bladeSpeed;
}

void LevelDressing::billboard(ObjectBuilder& content, float x, float z, bool screen) {
    static const Color faces[] = {Color(0.9f, 0.3f, 0.2f), Color(0.2f, 0.5f, 0.85f), Color(0.95f, 0.8f, 0.2f)};
    // Picks the face colour from the position, so no draw is needed: z = 120 gives 0 and z = 140
    // gives 2. fabs keeps a negative z from producing a negative index. The index is also part of
    // the material's name, or the three colours would share one material.
    const int k = static_cast<int>(std::fabs(z)) % 3;
    const Vec3 at(cx_ + x, 0, z), turn(0, x < 0 ? -20.0f : 20.0f, 0);  // turned towards the road
    chunks_.place(PropMeshes::billboard(),
                  {lib_.material("BillboardFrame", Color(0.3f, 0.3f, 0.32f)),
                   lib_.material("BillboardFace_" + std::to_string(k), faces[k])},
                  at, turn);
    if (!screen) return;
    // A scrolling advert on an LED screen.
    auto tickerMaterial = lib_.material("BillboardTicker", Color(1, 1, 1), ContentLibrary::unlit);
    // The material is shared by name, so each further screen just sets the same texture again. The
    // texture repeats across u, which lets the scroll below run on without a gap.
    tickerMaterial->setMainTexture("billboard_ticker");
    // Carries a point in the billboard's own space through the pose used for its mesh, so the
    // screen stays on the turned face. The w of 1 makes the translation apply, and the 0.06 m
    // towards -z keeps the screen from lying in the same plane as the face.
    const Vec3 screenAt(MeshBatch::pose(at, turn) * eng::Vec4(0, 4.2f, -0.06f, 1));
    ObjectBuilder ticker =
        content.child("BillboardScreen").at(screenAt).euler(turn).mesh(PropMeshes::billboardScreen(), tickerMaterial);
    auto& scroll = ticker.add<uvscro>();
    scroll.uvAnimationRate = Vec2(0.25f, 0);
    scroll.uvAnimationRate2 = Vec2(0.25f, 0);
}

void LevelDressing::rotatingSign(ObjectBuilder& content, float x, float z) {
    chunks_.place(PropMeshes::pole(5.0f, 0.09f), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))},
                  Vec3(cx_ + x, 0, z));
    // The sign is 0.9 m tall and centred at 5.3 m, so it spans 4.85 to 5.75 m and overlaps the top
    // of the 5 m pole.
    ObjectBuilder sign =
        content.child("RotatingSign")
            .at(cx_ + x, 5.3f, z)
            .mesh(PropMeshes::box(Vec3(1.8f, 0.9f, 0.3f)), lib_.material("SignRed", Color(0.85f, 0.15f, 0.12f)));
    // This is the Rotate of run/Rotate.h, a different type from the spinner::Rotate used for the
    // radar dish and the pinwheel.
    sign.add<Rotate>();
}

// `x` is the front wall and `z` the near edge, not the centre, so callers can line up facades
// whatever the footprint. A negative x means the left side of the road.
void LevelDressing::building(eng::Random& dice, float x, float z, float height, bool night) {
    static const Color day[] = {Color(0.72f, 0.68f, 0.6f), Color(0.55f, 0.58f, 0.62f), Color(0.8f, 0.75f, 0.68f),
                                Color(0.48f, 0.38f, 0.32f)};
    static const Color dark[] = {Color(0.12f, 0.12f, 0.15f), Color(0.16f, 0.15f, 0.2f), Color(0.1f, 0.11f, 0.13f),
                                 Color(0.18f, 0.16f, 0.16f)};
    // A few footprints and heights in steps of four metres keep the set of meshes small.
    static const float footprints[] = {6, 8, 10};
    // The index is used on both colour arrays, so they need the same length as this range. The
    // draws for colour, width and depth keep this order, since later props on the tile depend on
    // it.
    const int k = dice.range(0, 4);
    const float w = footprints[dice.range(0, 3)], d = footprints[dice.range(0, 3)];
    // Rounds the height to the nearest multiple of 4 and keeps it at 8 or more: 26 / 4 = 6.5
    // rounds to 7 and gives 28 m, while 9 gives 8 m.
    const Vec3 size(w, std::max(8.0f, std::round(height / 4.0f) * 4.0f), d);
    auto wall = night ? lib_.material("WallNight_" + std::to_string(k), dark[k])
                      : lib_.material("Wall_" + std::to_string(k), day[k]);
    // Lit windows are unlit in the shader's sense: they show their full colour at night instead of
    // darkening with the scene's light.
    auto windows = night ? lib_.material("WindowLit", Color(1.0f, 0.85f, 0.45f), ContentLibrary::unlit)
                         : lib_.material("Window", Color(0.35f, 0.45f, 0.55f));
    // Moves the centre half a width away from the road and half a depth along it. With w = 8, a
    // front at 13 puts the centre at 17, and a front at -13 puts it at -17.
    chunks_.place(PropMeshes::building(size), {wall, windows, lib_.material("Roof", Color(0.25f, 0.25f, 0.27f))},
                  Vec3(cx_ + x + (x < 0 ? -w * 0.5f : w * 0.5f), 0, z + d * 0.5f));
}

void LevelDressing::streetLamp(ObjectBuilder& content, float x, float z) {
    // The arm reaches over the road from either side.
    const Vec3 at(cx_ + x, 0.12f, z), turn(0, x < 0 ? 0.0f : 180.0f, 0);
    chunks_.place(PropMeshes::streetLamp(), {lib_.material("LampPost", Color(0.3f, 0.32f, 0.34f))}, at, turn);
    // Finds the lamp head in the world from its place on the mesh. The post stands at 0.12 m, so
    // the head is at 4.0 m, 1 m nearer the road on either side because the half turn flips the
    // offset.
    const Vec3 head(MeshBatch::pose(at, turn) * eng::Vec4(1.0f, 3.88f, 0, 1));
    ObjectBuilder glow = content.child("LampLight").at(head);
    glow.add<HeadLight>();  // lit on the night level only
    auto& light = glow.add<eng::Light>();
    light.type = eng::LightType::Point;
    light.color = Color(1.0f, 0.85f, 0.55f);
    light.intensity = 1.2f;
    light.range = 12;
    glow.mesh(PropMeshes::box(Vec3(0.3f, 0.04f, 0.16f)),
              lib_.material("LampGlow", Color(1.0f, 0.9f, 0.6f), ContentLibrary::unlit));
    // The pool of light it casts on the road and the pavement below.
    auto pool = lib_.material("LampPool", Color(0.55f, 0.42f, 0.2f), "Particles/Additive");
    pool->setMainTexture("particle");
    // With texture coordinates in metres from -4.5 to 4.5, a scale of 1/9 and an offset of 0.5 map
    // them to 0 to 1, so the spot covers the quad once. The 9 has to follow the size of the quad
    // below.
    pool->setTextureScale(eng::Material::mainTextureProperty, Vec2(1.0f / 9.0f));
    pool->setTextureOffset(eng::Material::mainTextureProperty, Vec2(0.5f));
    // The pool is a child of the lamp head, so its height is relative: 0.02 - 4.0 = -3.98 puts it
    // 2 cm above the zero level.
    glow.child("LampPool").at(0, 0.02f - head.y, 0).mesh(PropMeshes::groundQuad(9, 9), pool).detail();
}

void LevelDressing::searchlight(ObjectBuilder& content, float x, float z, float swing, float rate) {
    chunks_.place(PropMeshes::box(Vec3(1.0f, 0.6f, 1.0f)), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))},
                  Vec3(cx_ + x, 0.3f, z));
    // The pivot sits on top of the 0.6 m base and swings; the beam's 20 degree tilt is on a child,
    // so the swing carries the tilt along without overwriting it.
    ObjectBuilder pivot = content.child("Searchlight").at(cx_ + x, 0.6f, z);
    auto& dir = pivot.add<DirRot>();
    dir.Degrees = swing;
    dir.Speed = rate;
    pivot.child("Beam").euler(20, 0, 0).mesh(
        PropMeshes::searchBeam(),
        lib_.material("SearchBeam", Color(0.8f, 0.85f, 1.0f, 0.12f), ContentLibrary::transparent));
}

void LevelDressing::cactus(float x, float z, float scale) {
    chunks_.place(PropMeshes::cactus(), {lib_.material("Cactus", Color(0.25f, 0.5f, 0.25f))}, Vec3(cx_ + x, 0, z),
                  Vec3(0, z * 13.0f, 0), Vec3(scale));
}

void LevelDressing::rock(float x, float z, float scale, float yaw) {
    // Takes the rock's colour from the level's ground, darkening blue most and red least for a
    // warmer tone. The level's name is part of the material's name because the library is shared
    // between scenes and would otherwise keep the first level's rock colour.
    const Color c(theme_.ground.r * 0.7f, theme_.ground.g * 0.66f, theme_.ground.b * 0.62f);
    chunks_.place(PropMeshes::rock(), {lib_.material("Rock_" + theme_.name, c)}, Vec3(cx_ + x, 0, z), Vec3(0, yaw, 0),
                  Vec3(scale, scale * 0.8f, scale));
}

// Places a rock on the left side only, `near` to `far` metres beyond the asphalt edge.
void LevelDressing::scatterRock(eng::Random& dice, float near, float far, float z, float smallest, float largest) {
    // The draws are stored in order before use. As arguments of one call their order would be up
    // to the compiler, and the same seed could give different tiles on different platforms. The
    // layouts do the same when a prop needs several draws.
    const float d = dice.range(near, far), scale = dice.range(smallest, largest), yaw = dice.range(0.0f, 360.0f);
    rock(-(asphaltHalfWidth() + d), z, scale, yaw);
}

void LevelDressing::water(ObjectBuilder& content, float x0, float x1, const Vec2& rate, float y) {
    // The edges may come in either order. snow() passes -(hr + 20) and -(hr + 45); sorting them
    // gives the left edge, where the mesh starts, and a positive width of 25.
    const float a = std::min(x0, x1), b = std::max(x0, x1);
    auto material = lib_.material(
        "Water_" + theme_.name,
        theme_.scenery == Scenery::Snow ? Color(0.75f, 0.85f, 0.92f, 0.9f) : Color(0.2f, 0.45f, 0.6f, 0.85f),
        ContentLibrary::water);
    material->setMainTexture("water_ripples");
    material->setTexture("_DetailTex", "water_detail");
    ObjectBuilder pool = content.child("Water").at(cx_ + a, y, 0).mesh(PropMeshes::water(b - a, kS), material);
    auto& scroll = pool.add<uvscro>();
    scroll.textureName = "_MainTex";
    scroll.textureName2 = "_DetailTex";
    scroll.uvAnimationRate = rate;
    // The detail layer moves at a different rate so that the two textures slide across each other
    // instead of moving as one sheet. A rate of (0.02, 0.08) gives (-0.002, 0.04) here.
    scroll.uvAnimationRate2 = Vec2(-rate.x * 0.6f + 0.01f, rate.y * 0.5f);
}

void LevelDressing::windpump(ObjectBuilder& content, float x, float z) {
    auto metal = lib_.material("RustyMetal", Color(0.5f, 0.36f, 0.26f));
    chunks_.place(PropMeshes::windpumpTower(), {metal}, Vec3(cx_ + x, 0, z));
    ObjectBuilder wheel =
        content.child("WindpumpWheel").at(cx_ + x, 6.2f, z + 0.1f).mesh(PropMeshes::windpumpWheel(), metal);
    wheel.add<BladeRot>().Speed = 140;
}

void LevelDressing::radarDish(ObjectBuilder& content, float x, float z) {
    chunks_.place(PropMeshes::pole(4.0f, 0.12f), {lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))},
                  Vec3(cx_ + x, 0, z));
    // The turntable spins on top of the 4 m pole, and the dish hangs on it as a child, so its tilt
    // of -60 degrees turns with it.
    ObjectBuilder turn = content.child("RadarTurntable").at(cx_ + x, 4.0f, z);
    turn.add<spinner::Rotate>().speed = 45;
    turn.child("Dish").euler(-60, 0, 0).mesh(PropMeshes::dish(), lib_.material("DishWhite", Color(0.92f, 0.92f, 0.9f)));
}

void LevelDressing::torii(float x, float z) {
    // Puts the posts 0.9 m outside the asphalt. The gate spans the road only when x is 0; any
    // other x shifts one post towards the lanes.
    const float half = asphaltHalfWidth() + 0.9f;
    chunks_.place(
        PropMeshes::torii(half),
        {lib_.material("ToriiRed", Color(0.8f, 0.15f, 0.1f)), lib_.material("Lacquer", Color(0.08f, 0.06f, 0.06f))},
        Vec3(cx_ + x, 0, z));
}

void LevelDressing::pagoda(float x, float z) {
    chunks_.place(
        PropMeshes::pagoda(),
        {lib_.material("PagodaWall", Color(0.85f, 0.8f, 0.7f)), lib_.material("PagodaRoof", Color(0.2f, 0.22f, 0.25f))},
        Vec3(cx_ + x, 0, z));
}

void LevelDressing::pinwheel(ObjectBuilder& content, float x, float z) {
    chunks_.place(PropMeshes::pole(1.6f, 0.03f), {lib_.material("Bamboo", Color(0.6f, 0.65f, 0.3f))},
                  Vec3(cx_ + x, 0, z));
    // Turned so that its up axis points along the road: it spins facing the traffic.
    ObjectBuilder blades = content.child("Pinwheel").at(cx_ + x, 1.6f, z - 0.05f).euler(90, 0, 0);
    blades.mesh(PropMeshes::pinwheel(), {lib_.material("PinwheelRed", Color(0.9f, 0.2f, 0.25f)),
                                         lib_.material("PinwheelBlue", Color(0.2f, 0.4f, 0.9f))});
    blades.add<spinner::Rotate>().speed = 220;
}

void LevelDressing::snowman(float x, float z) {
    // The half turn points the mesh's +z side back along the road, towards the arriving player.
    chunks_.place(PropMeshes::snowman(),
                  {lib_.material("Snow", Color(0.96f, 0.97f, 1.0f)), lib_.material("Coal", Color(0.06f, 0.06f, 0.06f)),
                   lib_.material("Carrot", Color(0.95f, 0.5f, 0.1f))},
                  Vec3(cx_ + x, 0, z), Vec3(0, 180, 0));
}

void LevelDressing::pyramid(float x, float z, float size) {
    // The size is applied as a scale, so one mesh serves pyramids of any size.
    chunks_.place(PropMeshes::pyramid(), {lib_.material("Sandstone", Color(0.85f, 0.72f, 0.48f))}, Vec3(cx_ + x, 0, z),
                  Vec3(0), Vec3(size));
}

void LevelDressing::obelisk(float x, float z) {
    chunks_.place(
        PropMeshes::obelisk(),
        {lib_.material("Sandstone", Color(0.85f, 0.72f, 0.48f)), lib_.material("Gilt", Color(0.9f, 0.75f, 0.25f))},
        Vec3(cx_ + x, 0, z));
}

void LevelDressing::farm(float x, float z) {
    // A quarter turn one way or the other points the mesh's +z side at the road from both sides.
    // cabin() uses the same turn.
    chunks_.place(PropMeshes::farm(),
                  {lib_.material("BarnRed", Color(0.66f, 0.13f, 0.1f)), lib_.material("BarnRoof", Color(0.3f, 0.3f, 0.33f)),
                   lib_.material("BarnTrim", Color(0.93f, 0.92f, 0.88f))},
                  Vec3(cx_ + x, 0, z), Vec3(0, x < 0 ? 90.0f : -90.0f, 0));
}

void LevelDressing::glassTower(eng::Random& dice, float x, float z, float height) {
    static const Color glass[] = {Color(0.3f, 0.55f, 0.7f), Color(0.22f, 0.42f, 0.55f), Color(0.45f, 0.62f, 0.72f),
                                  Color(0.28f, 0.5f, 0.5f)};
    static const float widths[] = {8, 10, 12};
    const int k = dice.range(0, 4);
    const float w = widths[dice.range(0, 3)];
    // Rounds to steps of 8 m with a floor of 24, which limits the number of different meshes: 30
    // becomes 32 and 70 becomes 72. As in building(), x is the front and z the near edge.
    const float h = std::max(24.0f, std::round(height / 8.0f) * 8.0f);
    chunks_.place(PropMeshes::glassTower(w, h),
                  {lib_.material("TowerFrame", Color(0.82f, 0.84f, 0.88f)),
                   lib_.material("TowerGlass_" + std::to_string(k), glass[k]),
                   lib_.material("TowerCrown", Color(0.55f, 0.58f, 0.62f))},
                  Vec3(cx_ + x + (x < 0 ? -w * 0.5f : w * 0.5f), 0, z + w * 0.5f));
}

void LevelDressing::tvTower(float x, float z) {
    chunks_.place(PropMeshes::tvTower(),
                  {lib_.material("Concrete", Color(0.78f, 0.78f, 0.76f)), lib_.material("TowerPod", Color(0.85f, 0.25f, 0.2f)),
                   lib_.material("Steel", Color(0.55f, 0.56f, 0.6f))},
                  Vec3(cx_ + x, 0, z));
}

void LevelDressing::clockTower(float x, float z) {
    chunks_.place(PropMeshes::clockTower(),
                  {lib_.material("Brick", Color(0.6f, 0.32f, 0.24f)), lib_.material("CopperRoof", Color(0.35f, 0.6f, 0.5f)),
                   lib_.material("ClockFace", Color(0.95f, 0.93f, 0.85f))},
                  Vec3(cx_ + x, 0, z));
}

void LevelDressing::neonSign(eng::Random& dice, float x, float z) {
    static const Color neon[] = {Color(1.0f, 0.2f, 0.75f), Color(0.2f, 0.95f, 1.0f), Color(0.4f, 1.0f, 0.35f),
                                 Color(1.0f, 0.55f, 0.1f)};
    const int k = dice.range(0, 4);
    const float w = dice.range(2.5f, 5.0f), h = dice.range(1.0f, 1.8f), y = dice.range(4.0f, 9.0f);
    // The face looks towards the road: -x on the right-hand side, +x on the left.
    chunks_.place(PropMeshes::neonSign(std::round(w), std::round(h * 2) * 0.5f),
                  {lib_.material("Neon_" + std::to_string(k), neon[k], ContentLibrary::unlit),
                   lib_.material("NeonFrame", Color(0.08f, 0.08f, 0.1f))},
                  Vec3(cx_ + x, y, z), Vec3(0, x < 0 ? 180.0f : 0.0f, 0));
}

void LevelDressing::cabin(float x, float z) {
    chunks_.place(PropMeshes::cabin(),
                  {lib_.material("Logs", Color(0.45f, 0.28f, 0.16f)), lib_.material("Snow", Color(0.96f, 0.97f, 1.0f)),
                   lib_.material("Chimney", Color(0.35f, 0.33f, 0.32f))},
                  Vec3(cx_ + x, 0, z), Vec3(0, x < 0 ? 90.0f : -90.0f, 0));
}

void LevelDressing::tent(float x, float z, float yaw) {
    chunks_.place(PropMeshes::tent(),
                  {lib_.material("TentCloth", Color(0.92f, 0.86f, 0.74f)),
                   lib_.material("TentStripe", Color(0.7f, 0.2f, 0.15f)), lib_.material("Bark", Color(0.36f, 0.24f, 0.15f))},
                  Vec3(cx_ + x, 0, z), Vec3(0, yaw, 0));
}

// ------------------------------------------------------------------ level kinds

void LevelDressing::countryside(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    water(content, hr + 22, hr + 36, Vec2(0.02f, 0.08f));
    ObjectBuilder trees = vegetation(content, "Vegetation");
    int n = 0;
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(2.0f, 8.0f); z < kS; z += dice.range(10.0f, 20.0f)) {
            // Trees on the right stop 18 m from the asphalt because the water starts at 22 m; the
            // left side has no water and reaches 26 m.
            const float d = hr + dice.range(3.5f, side > 0 ? 18.0f : 26.0f);
            if (dice.value() < 0.7f)
                tree(side * d, z, dice.range(0.9f, 1.5f), false);
            else
                bush(trees, n++, side * d, z, dice.range(0.8f, 1.4f));
        }
    for (float z = dice.range(10.0f, 40.0f); z < kS; z += dice.range(70.0f, 95.0f)) {
        const float d = dice.range(40.0f, 70.0f), spin = dice.range(50.0f, 80.0f);
        windTurbine(content, -(hr + d), z, spin);
    }
    // These props stand at the same place on each countryside tile and use no draws, so moving
    // them leaves the random ones as they are.
    billboard(content, hr + 7, 120, false);
    rotatingSign(content, -(hr + 5), 205);
    farm(hr + 26, 175);
}

void LevelDressing::city(ObjectBuilder& content, eng::Random& dice, bool night, bool metropolis) {
    const float hr = asphaltHalfWidth();
    // A park with a pond interrupts the right-hand blocks in the big city.
    const float parkFrom = 90, parkTo = 170;
    // The inner loop has no step of its own: each path through the body has to advance z before it
    // continues, or the loop never ends.
    for (float side : {-1.0f, 1.0f})
        for (float z = 0; z < kS;) {
            // Only the right-hand row is interrupted. A block due at z = 95 is skipped and the row
            // goes on from 170, without using a draw.
            if (metropolis && side > 0 && z >= parkFrom && z < parkTo) {
                z = parkTo;
                continue;
            }
            // Drawn before the choice of a glass tower, so it uses up a draw even where a tower
            // with its own height takes the place.
            const float height = metropolis ? dice.range(14.0f, 44.0f) : dice.range(8.0f, 26.0f);
            // The signed position of the facade, 4.5 to 7 m from the asphalt. That leaves room for
            // the lamps at 1.4 m and the billboard at 3.2 m.
            const float front = side * (hr + 4.5f + dice.range(0.0f, 2.5f));
            if (metropolis && dice.value() < 0.55f) {
                // Glass towers rise between the blocks of the big city.
                const float towerHeight = dice.range(30.0f, 70.0f);
                glassTower(dice, front, z, towerHeight);
                // The widest tower is 12 m, so this step leaves at least 2 m before the next
                // building.
                z += 14.0f;
                continue;
            }
            building(dice, front, z, height, night);
            // Hangs the sign 5 cm in front of the wall, towards the road: a front at 12 gives
            // 11.95 and one at -12 gives -11.95. An offset of 2 to 5 m along z keeps its centre on
            // even the shallowest building, 6 m deep.
            if (night && dice.value() < 0.5f) neonSign(dice, front - side * 0.05f, z + dice.range(2.0f, 5.0f));
            z += dice.range(9.0f, 14.0f);
        }
    // Lamps stand 35 m apart, with the right row shifted by half of that: 6, 41, 76 on the left
    // and 23.5, 58.5, 93.5 on the right.
    for (float side : {-1.0f, 1.0f})
        for (float z = 6; z < kS; z += 35) streetLamp(content, side * (hr + 1.4f), z + (side > 0 ? 17.5f : 0));
    billboard(content, -(hr + 3.2f), 140, true);
    if (!night) rotatingSign(content, hr + 2.8f, 60);
    if (metropolis) tvTower(-(hr + 70), 120);
    if (!night && !metropolis) clockTower(hr + 24, 210);
    if (night) {
        searchlight(content, -(hr + 30), 80, 70, 0.15f);
        searchlight(content, hr + 32, 190, 55, 0.2f);
        // Wet asphalt sheen.
        auto wet = lib_.material("WetRoad", Color(0.4f, 0.45f, 0.6f, 0.15f), ContentLibrary::transparent);
        wet->setMainTexture("wet_road");
        // The strip mesh starts at its left edge, hence cx_ - hr with a width of twice hr to cover
        // the asphalt. The 6 mm lift keeps it from flickering against the road surface.
        ObjectBuilder sheen = content.child("WetRoad").at(cx_ - hr, 0.006f, 0).mesh(PropMeshes::water(hr * 2, kS), wet);
        sheen.add<uvscro>().uvAnimationRate = Vec2(0, 0.03f);
    }
    if (metropolis) {
        ObjectBuilder park = vegetation(content, "Park");
        int n = 0;
        // Keeps the trees 3 m inside the park's ends. Trees stand 5 to 9 m from the asphalt and
        // bushes 22 to 26 m, which leaves the strip between them for the pond.
        for (float z = parkFrom + 3; z < parkTo - 3; z += dice.range(6.0f, 10.0f)) {
            const float treeX = dice.range(5.0f, 9.0f), treeScale = dice.range(1.0f, 1.4f);
            tree(hr + treeX, z, treeScale, false);
            const float bushX = dice.range(22.0f, 26.0f), bushScale = dice.range(0.8f, 1.2f);
            bush(park, n++, hr + bushX, z + 3, bushScale);
        }
        // The pond is a strip of the tile's width beside the park.
        auto material = lib_.material("Water_" + theme_.name, Color(0.2f, 0.45f, 0.6f, 0.85f), ContentLibrary::water);
        material->setMainTexture("water_ripples");
        material->setTexture("_DetailTex", "water_detail");
        // The pond covers 11 to 20 m from the asphalt and z 100 to 160, 10 m short of the park at
        // both ends. It is built here because water() makes strips of the full tile length.
        ObjectBuilder pond = content.child("Water")
                                 .at(cx_ + hr + 11, 0.02f, parkFrom + 10)
                                 .mesh(PropMeshes::water(9, parkTo - parkFrom - 20), material);
        auto& scroll = pond.add<uvscro>();
        scroll.textureName2 = "_DetailTex";
        scroll.uvAnimationRate = Vec2(0.02f, 0.04f);
        scroll.uvAnimationRate2 = Vec2(-0.01f, 0.02f);
    }
}

void LevelDressing::desert(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(3.0f, 10.0f); z < kS; z += dice.range(12.0f, 24.0f)) {
            const float d = hr + dice.range(3.0f, 30.0f);
            if (dice.value() < 0.6f)
                cactus(side * d, z, dice.range(0.8f, 1.5f));
            else {
                const float scale = dice.range(0.5f, 1.6f), yaw = dice.range(0.0f, 360.0f);
                rock(side * d, z, scale, yaw);
            }
        }
    for (float z = dice.range(0.0f, 60.0f); z < kS; z += dice.range(110.0f, 150.0f)) {
        const float side = dice.value() < 0.5f ? -1.0f : 1.0f;
        // Measured from the road's centre, unlike the cacti and rocks above, whose distance
        // includes the asphalt's half width.
        const float d = dice.range(90.0f, 140.0f), yaw = dice.range(0.0f, 360.0f);
        chunks_.place(PropMeshes::mesa(), {lib_.material("Mesa", Color(0.72f, 0.42f, 0.28f))},
                      Vec3(cx_ + side * d, 0, z), Vec3(0, yaw, 0));
    }
    windpump(content, hr + 12, 70);
    radarDish(content, -(hr + 16), 180);
}

void LevelDressing::dunes(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    for (float side : {-1.0f, 1.0f})
        for (float z = dice.range(0.0f, 20.0f); z < kS; z += dice.range(28.0f, 45.0f)) {
            const float d = dice.range(22.0f, 55.0f);
            const float sx = dice.range(0.8f, 1.5f), sy = dice.range(0.7f, 1.3f), sz = dice.range(0.8f, 1.5f);
            // Separate scales per axis let one mesh give dunes of different outlines.
            chunks_.place(PropMeshes::dune(), {lib_.material("Dune", Color(0.93f, 0.7f, 0.43f))},
                          Vec3(cx_ + side * (hr + d), 0, z), Vec3(0), Vec3(sx, sy, sz));
        }
    // An oasis: palms around a pool on the right.
    water(content, hr + 9, hr + 20, Vec2(0.015f, 0.03f), -0.03f);
    ObjectBuilder palms = vegetation(content, "Oasis");
    int n = 0;
    for (float z = dice.range(2.0f, 8.0f); z < kS; z += dice.range(9.0f, 16.0f)) {
        // Near palms stand 4 to 8 m out and far ones 21 to 26 m, on either side of the pool at 9
        // to 20 m.
        const float x = dice.range(4.0f, 8.0f), scale = dice.range(0.9f, 1.3f);
        palm(n++, hr + x, z, scale);
        if (dice.value() < 0.5f) {
            const float far = dice.range(21.0f, 26.0f), farScale = dice.range(0.9f, 1.3f);
            palm(n++, hr + far, z + 4, farScale);
        }
    }
    // The counter runs on from the palms, so the bush names don't start at 0; they only have to
    // differ within the group.
    for (float z = dice.range(5.0f, 20.0f); z < kS; z += dice.range(30.0f, 45.0f))
        bush(palms, n++, hr + dice.range(8.0f, 10.0f), z, 0.8f);
    for (float z = dice.range(5.0f, 15.0f); z < kS; z += dice.range(20.0f, 35.0f)) scatterRock(dice, 3, 14, z, 0.4f, 1.2f);
    // A nomads' camp on the far side.
    tent(-(hr + 26), 70, 20);
    tent(-(hr + 34), 82, -15);
}

void LevelDressing::egypt(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    {
        const float d = dice.range(110.0f, 150.0f), z = dice.range(20.0f, 100.0f), size = dice.range(35.0f, 50.0f);
        pyramid(-(hr + d), z, size);
    }
    // The second pyramid appears on about 60% of tiles, farther away and usually smaller. Its
    // three draws happen only then, so the tiles' sequences differ from here on.
    if (dice.value() < 0.6f) {
        const float d = dice.range(170.0f, 210.0f), z = dice.range(140.0f, 230.0f), size = dice.range(25.0f, 40.0f);
        pyramid(-(hr + d), z, size);
    }
    obelisk(-(hr + 6), 50);
    obelisk(hr + 6, 175);
    // The river with palms along its bank.
    water(content, hr + 16, hr + 44, Vec2(0.01f, 0.12f));
    ObjectBuilder bank = vegetation(content, "RiverBank");
    int n = 0;
    for (float z = dice.range(2.0f, 8.0f); z < kS; z += dice.range(8.0f, 14.0f)) {
        const float x = dice.range(8.0f, 14.0f), scale = dice.range(0.9f, 1.4f);
        palm(n++, hr + x, z, scale);
    }
    // Bushes stand at 15.5 m, half a metre before the river's edge at 16, while the palms keep to
    // 8 to 14 m.
    for (float z = dice.range(10.0f, 25.0f); z < kS; z += dice.range(30.0f, 45.0f)) bush(bank, n++, hr + 15.5f, z, 0.7f);
    for (float z = dice.range(5.0f, 15.0f); z < kS; z += dice.range(18.0f, 30.0f)) scatterRock(dice, 3, 25, z, 0.4f, 1.4f);
}

void LevelDressing::japan(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    // x has to be 0 for the gate to straddle the road.
    torii(0, 60);
    {
        const float d = dice.range(45.0f, 70.0f), z = dice.range(100.0f, 200.0f);
        pagoda(-(hr + d), z);
    }
    // Rice paddies on the right, mirrored by the sky.
    water(content, hr + 3, hr + 16, Vec2(0.01f, 0.02f), -0.02f);
    ObjectBuilder trees = vegetation(content, "Vegetation");
    int n = 0;
    for (float z = dice.range(2.0f, 6.0f); z < kS; z += dice.range(7.0f, 14.0f)) {
        const float d = hr + dice.range(3.0f, 22.0f);
        if (dice.value() < 0.6f)
            tree(-d, z, dice.range(0.9f, 1.3f), true);
        else
            pine(-d, z, dice.range(0.9f, 1.4f), false);
    }
    // On the right the paddies take up 3 to 16 m, so the trees there start at 18 m.
    for (float z = dice.range(2.0f, 8.0f); z < kS; z += dice.range(14.0f, 24.0f)) tree(hr + dice.range(18.0f, 26.0f), z, 1.1f, true);
    for (float z = dice.range(5.0f, 20.0f); z < kS; z += dice.range(30.0f, 45.0f))
        bush(trees, n++, -(hr + dice.range(2.5f, 4.0f)), z, 0.9f);
    for (float z = 20; z < kS; z += 55) pinwheel(content, -(hr + 1.2f), z);
}

void LevelDressing::snow(ObjectBuilder& content, eng::Random& dice) {
    const float hr = asphaltHalfWidth();
    water(content, -(hr + 20), -(hr + 45), Vec2(0.002f, 0.004f), -0.02f);  // frozen lake
    ObjectBuilder forest = vegetation(content, "Forest");
    int n = 0;
    for (float z = dice.range(1.0f, 5.0f); z < kS; z += dice.range(5.0f, 11.0f)) {
        const float x = dice.range(3.0f, 28.0f), scale = dice.range(0.9f, 1.7f);
        pine(hr + x, z, scale, true);
        if (dice.value() < 0.5f) {
            // Pines on the left stay within 16 m because the lake begins at 20 m; those on the
            // right may go out to 28 m.
            const float left = dice.range(3.0f, 16.0f), leftScale = dice.range(0.9f, 1.5f);
            pine(-(hr + left), z + 2, leftScale, true);
        }
    }
    for (float z = dice.range(5.0f, 20.0f); z < kS; z += dice.range(35.0f, 50.0f))
        bush(forest, n++, hr + dice.range(2.5f, 4.0f), z, 0.8f);
    snowman(-(hr + 4), 90);
    snowman(hr + 4, 210);
    cabin(-(hr + 14), 150);
    // The turbines stand beyond the right-hand forest, at 40 m or more, and all turn at one fixed
    // speed.
    for (float z = dice.range(20.0f, 60.0f); z < kS; z += dice.range(80.0f, 110.0f))
        windTurbine(content, hr + dice.range(40.0f, 65.0f), z, 45);
    for (float z = dice.range(5.0f, 20.0f); z < kS; z += dice.range(30.0f, 50.0f)) scatterRock(dice, 3, 14, z, 0.5f, 1.3f);
}

}  // namespace content
