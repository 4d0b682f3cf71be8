/*
 * Generates the player's cars from tables of measurements. A design is turned into meshes and
 * materials through the ContentLibrary, and builders assemble these into the run car, the plainer
 * showroom model and the wheel sets. Registration hands the engine a function for each template,
 * so the objects are built when a template is used and not at start-up. Wheels are templates of
 * their own, separate from the body; both sides compute positions from the same design, so a wheel
 * set fits when its root lies at the car's origin.
 */
#include "content/PlayerCars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/Catalogue.h"
#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "content/PropMeshes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "run/CarController.h"
#include "run/HeadLight.h"
#include "run/TailLight.h"
#include "run/wheelSetsScript.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Each design starts from CarDesign's defaults and its lambda sets only what differs, so changing
// a default reshapes every car that does not override it. The names are the keys that design and
// hasDesign search by, and they also go into mesh and material names, so they have to be unique
// and match the catalogue exactly.
std::vector<CarDesign> designs() {
    std::vector<CarDesign> out;
    auto add = [&](const std::string& name, auto&& tune) {
        CarDesign s;
        s.name = name;
        tune(s);
        out.push_back(s);
    };
    add("Classic", [](CarDesign& s) {
        s.length = 2.5f; s.bodyTop = 0.46f; s.nose = 0.35f;
        s.cabinLength = 1.25f; s.cabinHeight = 0.33f; s.windscreenSlope = 0.2f; s.rearSlope = 0.2f;
        s.turnSpeed = 13.5f; s.paint = Color(1.0f, 0.5f, 0.0f);
    });
    add("Mitsu", [](CarDesign& s) {
        s.length = 2.45f; s.width = 1.04f; s.bodyTop = 0.44f;
        s.cabinLength = 1.15f; s.spoiler = true; s.turnSpeed = 14.0f; s.paint = Color(0.95f, 0.95f, 0.95f);
    });
    add("Mustang", [](CarDesign& s) {
        s.length = 2.6f; s.width = 1.1f; s.bodyTop = 0.47f; s.nose = 0.6f;
        s.cabinLength = 1.05f; s.cabinHeight = 0.28f; s.cabinZ = -0.25f; s.windscreenSlope = 0.35f; s.rearSlope = 0.4f;
        s.wheelRadius = 0.21f; s.wheelbase = 1.6f; s.track = 0.92f; s.turnSpeed = 14.0f; s.paint = Color(0.1f, 0.25f, 0.8f);
        s.maxBrakesRotation = 3.0f; s.maxAccelerationRotation = 2.6f;
    });
    add("Truck", [](CarDesign& s) {
        s.length = 2.75f; s.width = 1.12f; s.clearance = 0.18f; s.bodyTop = 0.58f; s.nose = 0.3f;
        s.cabinLength = 0.9f; s.cabinHeight = 0.38f; s.cabinZ = 0.3f; s.windscreenSlope = 0.2f; s.rearSlope = 0.05f;
        s.wheelRadius = 0.25f; s.wheelWidth = 0.16f; s.wheelbase = 1.75f; s.track = 0.94f;
        s.pickupBed = true; s.frontSkidPair = true; s.turnSpeed = 13.0f; s.paint = Color(0.15f, 0.45f, 0.2f);
        s.maxBrakesRotation = 3.2f; s.maxAccelerationRotation = 2.4f; s.rotationFactorZ = 0.8f; s.rotationFactorY = 0.8f;
    });
    add("BMW", [](CarDesign& s) {
        s.length = 2.55f; s.width = 1.07f; s.cabinLength = 1.2f; s.windscreenSlope = 0.35f; s.rearSlope = 0.3f;
        s.turnSpeed = 14.5f; s.paint = Color(0.1f, 0.1f, 0.12f);
    });
    add("Coupe", [](CarDesign& s) {
        s.length = 2.45f; s.width = 1.06f; s.bodyTop = 0.42f; s.cabinLength = 1.0f; s.cabinHeight = 0.27f;
        s.cabinZ = -0.15f; s.windscreenSlope = 0.4f; s.rearSlope = 0.45f; s.turnSpeed = 14.5f;
        s.paint = Color(0.85f, 0.75f, 0.1f);
    });
    add("Rally", [](CarDesign& s) {
        s.length = 2.3f; s.width = 1.06f; s.clearance = 0.14f; s.bodyTop = 0.48f; s.nose = 0.4f;
        s.cabinLength = 1.15f; s.cabinHeight = 0.33f; s.cabinZ = -0.2f; s.windscreenSlope = 0.35f; s.rearSlope = 0.1f;
        s.wheelRadius = 0.21f; s.wheelbase = 1.45f; s.spoiler = true; s.frontSkidPair = true; s.turnSpeed = 15.0f;
        s.paint = Color(0.1f, 0.35f, 0.75f);
    });
    add("Roadster", [](CarDesign& s) {
        s.length = 2.35f; s.width = 1.04f; s.bodyTop = 0.4f; s.nose = 0.55f;
        s.cabinLength = 0.5f; s.cabinHeight = 0.14f; s.cabinZ = 0.05f; s.windscreenSlope = 0.15f; s.rearSlope = 0.05f;
        s.turnSpeed = 15.0f; s.paint = Color(0.75f, 0.05f, 0.1f);
        s.rotationFactorZ = 0.5f; s.rotationFactorY = 0.8f;
    });
    add("Cruiser", [](CarDesign& s) {
        s.length = 2.8f; s.width = 1.1f; s.bodyTop = 0.48f; s.cabinLength = 1.35f; s.cabinHeight = 0.32f;
        s.wheelbase = 1.7f; s.track = 0.92f; s.turnSpeed = 14.0f; s.paint = Color(0.35f, 0.35f, 0.4f);
        s.rotationFactorZ = 0.75f; s.rotationFactorY = 0.8f;
    });
    add("Interceptor", [](CarDesign& s) {
        s.length = 2.65f; s.width = 1.1f; s.bodyTop = 0.46f; s.nose = 0.55f; s.cabinLength = 1.15f;
        s.wheelRadius = 0.21f; s.wheelbase = 1.6f; s.track = 0.92f; s.turnSpeed = 15.5f;
        s.paint = Color(0.05f, 0.05f, 0.3f);
    });
    add("GT", [](CarDesign& s) {
        s.length = 2.6f; s.width = 1.1f; s.bodyTop = 0.4f; s.nose = 0.7f; s.cabinLength = 0.95f;
        s.cabinHeight = 0.26f; s.cabinZ = -0.25f; s.windscreenSlope = 0.45f; s.rearSlope = 0.45f;
        s.wheelRadius = 0.21f; s.wheelbase = 1.6f; s.track = 0.92f; s.spoiler = true; s.turnSpeed = 16.0f;
        s.paint = Color(0.9f, 0.9f, 0.9f);
    });
    add("Phantom", [](CarDesign& s) {
        s.length = 2.7f; s.width = 1.1f; s.bodyTop = 0.4f; s.nose = 0.7f; s.cabinLength = 1.0f;
        s.cabinHeight = 0.25f; s.windscreenSlope = 0.5f; s.rearSlope = 0.5f; s.wheelbase = 1.65f; s.track = 0.92f;
        s.turnSpeed = 16.0f; s.paint = Color(0.25f, 0.05f, 0.35f);
    });
    add("Lambo", [](CarDesign& s) {
        s.length = 2.55f; s.width = 1.14f; s.clearance = 0.08f; s.bodyTop = 0.33f; s.nose = 0.9f;
        s.cabinLength = 0.95f; s.cabinHeight = 0.24f; s.windscreenSlope = 0.55f; s.rearSlope = 0.35f;
        s.wheelRadius = 0.21f; s.wheelWidth = 0.16f; s.track = 0.96f; s.spoiler = true; s.turnSpeed = 16.5f;
        s.paint = Color(0.55f, 0.85f, 0.1f);
        s.rotationFactorZ = 0.45f; s.rotationFactorY = 0.8f;
    });
    add("Hyper", [](CarDesign& s) {
        s.length = 2.6f; s.width = 1.14f; s.clearance = 0.07f; s.bodyTop = 0.32f; s.nose = 0.95f;
        s.cabinLength = 0.9f; s.cabinHeight = 0.23f; s.cabinZ = -0.15f; s.windscreenSlope = 0.5f; s.rearSlope = 0.4f;
        s.wheelRadius = 0.21f; s.wheelWidth = 0.16f; s.track = 0.96f; s.spoiler = true; s.frontSkidPair = true;
        s.turnSpeed = 17.0f; s.paint = Color(0.95f, 0.35f, 0.05f);
        s.rotationFactorZ = 0.45f; s.rotationFactorY = 0.8f;
    });
    return out;
}

std::string key(const char* prefix, const CarDesign& s) { return std::string(prefix) + s.name; }

// How far out the wheels sit: their outer faces just proud of the body's
// sides (a design's track when that is wider), so they show beside it.
float wheelX(const CarDesign& s) { return std::max(s.track * 0.5f, s.width * 0.5f - s.wheelWidth * 0.5f + 0.04f); }

// Lower body, cabin, roof, bumpers and lamps. Slots: 0 paint, 1 glass, 2 trim, 3 lamps.
std::shared_ptr<eng::Mesh> shellMesh(const CarDesign& s) {
    // The key holds only the design's name, so two designs with different measurements must not
    // share one.
    return ContentLibrary::mesh(key("CarShell/", s), [&] {
        MeshBuilder b(s.name + "_Shell");
        // The car's origin is on the road at its middle: z runs forward to the nose at hl, x to
        // the sides, and y is height above the road.
        const float hl = s.length * 0.5f, hw = s.width * 0.5f, c = s.clearance, top = s.bodyTop;
        // The tail's underside slopes up behind the rear wheels, so the tyres show below it.
        const float tailLift = std::min(0.13f, (top - c) * 0.35f);
        // The side outline as (z, y) points, starting at the tail's lower edge. It has to stay
        // convex, because prism closes its ends with triangle fans, so the point behind the rear
        // wheel must lie ahead of -hl and the nose must leave some flat top. For the Truck
        // tailLift is 0.13, as 0.4 * 0.35 = 0.14 is over the limit; for the Lambo it is 0.25 *
        // 0.35 = 0.0875.
        b.slot(0).prism({{-hl, c + tailLift}, {-s.wheelbase * 0.5f - s.wheelRadius, c}, {hl, c}, {hl, c + 0.14f},
                         {hl - s.nose, top}, {-hl + 0.12f, top}, {-hl, top - 0.1f}},
                        Axis::X, -hw, hw);
        const float cw = s.width * 0.43f, cb = s.cabinZ - s.cabinLength * 0.5f, cf = s.cabinZ + s.cabinLength * 0.5f;
        const float ct = top + s.cabinHeight;
        // The glass is one solid block narrowing towards the roof. The two slopes together must
        // not exceed cabinLength, or the upper corners would cross; the Hyper uses it up exactly
        // (0.5 + 0.4 = 0.9) and its cabin comes to a ridge.
        b.slot(1).prism({{cb, top}, {cf, top}, {cf - s.windscreenSlope, ct}, {cb + s.rearSlope, ct}}, Axis::X, -cw, cw);
        const float roofLength = s.cabinLength - s.windscreenSlope - s.rearSlope;
        // A painted roof panel goes on only where there is a flat top worth covering. The Truck
        // has 0.9 - 0.2 - 0.05 = 0.65 and gets one, the GT has 0.05 left and does not, and the
        // Roadster has 0.3 but its cabin is only 0.14 high.
        if (roofLength > 0.1f && s.cabinHeight > 0.2f)
            b.slot(0).box(Vec3(0, ct + 0.015f, (cb + s.rearSlope + cf - s.windscreenSlope) * 0.5f),
                          Vec3(cw * 2 * 0.97f, 0.03f, roofLength));
        if (s.pickupBed) {
            // Bed walls and tailgate behind the cabin.
            const float bedFront = cb - 0.02f, bedBack = -hl + 0.02f, bedLength = bedFront - bedBack;
            const float bedMid = (bedFront + bedBack) * 0.5f;
            // The side walls are 0.06 thick with their outer faces flush with the body, so the
            // tailgate and floor are 0.12 narrower to fit between them. On the Truck the bed runs
            // from z = -1.355 to -0.17.
            b.slot(0).box(Vec3(hw - 0.03f, top + 0.09f, bedMid), Vec3(0.06f, 0.18f, bedLength));
            b.slot(0).box(Vec3(-hw + 0.03f, top + 0.09f, bedMid), Vec3(0.06f, 0.18f, bedLength));
            b.slot(0).box(Vec3(0, top + 0.09f, bedBack + 0.03f), Vec3(s.width - 0.12f, 0.18f, 0.06f));
            // The floor is a 0.01 slab resting on the body's top, so the trim colour lies above
            // the paint instead of in the same plane.
            b.slot(2).box(Vec3(0, top + 0.005f, bedMid), Vec3(s.width - 0.12f, 0.01f, bedLength - 0.06f));
        }
        b.slot(2).box(Vec3(0, c + 0.06f, hl + 0.02f), Vec3(s.width * 0.98f, 0.09f, 0.06f));
        // Raised by tailLift like the body's lower edge here, so the rear bumper follows the
        // sloped underside.
        b.slot(2).box(Vec3(0, c + tailLift + 0.05f, -hl - 0.02f), Vec3(s.width * 0.98f, 0.09f, 0.06f));
        b.slot(2).box(Vec3(0, c + 0.13f, hl + 0.005f), Vec3(s.width * 0.42f, 0.05f, 0.02f));  // grille
        if (s.spoiler) {
            const float z = -hl + 0.12f;
            b.slot(2).box(Vec3(hw * 0.6f, top + 0.06f, z), Vec3(0.04f, 0.12f, 0.05f));
            b.slot(2).box(Vec3(-hw * 0.6f, top + 0.06f, z), Vec3(0.04f, 0.12f, 0.05f));
            b.slot(0).box(Vec3(0, top + 0.13f, z - 0.02f), Vec3(s.width * 0.95f, 0.03f, 0.18f));
        }
        for (float side : {-1.0f, 1.0f})
            b.slot(3).box(Vec3(side * hw * 0.68f, c + 0.13f, hl + 0.01f), Vec3(0.2f, 0.06f, 0.03f));
        // Dark flares over the wheels and sills between them, a little proud of the sides.
        const float r = s.wheelRadius, wheelTop = r * 2.05f;
        for (float z : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f})
            for (float side : {-1.0f, 1.0f}) {
                // On the left side the outer face has the smaller x, for the Truck -0.605 against
                // -0.55. prism needs its ends in rising order to face the caps outward, hence the
                // min and max below.
                const float in = side * (hw - 0.01f), out = side * (hw + 0.045f);
                // A trapezoid, wide at the foot and narrow above. Wheels stand on the road, so
                // their top is at 2r, and wheelTop puts the flare just over it; on low bodies the
                // flare stops 0.02 under the body's top instead. The Truck's reaches 0.5125, the
                // Lambo's 0.31 where 0.4305 would stand above the body.
                b.slot(2).prism({{z - r * 1.35f, c + 0.02f}, {z + r * 1.35f, c + 0.02f},
                                 {z + r * 0.85f, std::min(wheelTop, top - 0.02f)},
                                 {z - r * 0.85f, std::min(wheelTop, top - 0.02f)}},
                                Axis::X, std::min(in, out), std::max(in, out));
            }
        // The flares leave a gap of wheelbase - 2.7r between their feet; taking off only 2.6r
        // makes the sill run slightly into both, so no slit shows.
        b.slot(2).box(Vec3(0, c + 0.04f, 0), Vec3(s.width + 0.02f, 0.06f, s.wheelbase - r * 2.6f));
        // The plate uses the lamp slot because its material is pale and unlit, which a plate can
        // share without a fifth material.
        b.slot(3).box(Vec3(0, c + tailLift + 0.14f, -hl - 0.012f), Vec3(0.26f, 0.07f, 0.01f));  // number plate
        for (float side : {-1.0f, 1.0f})
            b.slot(2).cylinder(Vec3(side * hw * 0.45f, c + tailLift * 0.5f, -hl + 0.02f), 0.035f, 0.12f, Axis::Z, 6);  // exhausts
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> tailLightMesh(const CarDesign& s) {
    // A mesh of its own and not a slot of the shell, so the lamps get an object, a material and a
    // TailLight component separate from the body.
    return ContentLibrary::mesh(key("CarTail/", s), [&] {
        MeshBuilder b(s.name + "_TailLights");
        for (float side : {-1.0f, 1.0f})
            b.box(Vec3(side * s.width * 0.34f, s.bodyTop - 0.07f, -s.length * 0.5f - 0.01f), Vec3(0.2f, 0.06f, 0.03f));
        return b.build();
    });
}

// The red glow around a pair of tail lamps, drawn at night over a quad
// scaled so the two dots sit on the lamps.
std::shared_ptr<eng::Material> tailGlowMaterial(ContentLibrary& lib) {
    auto m = lib.material("TailGlow", Color(0.95f, 0.12f, 0.06f), "Particles/Additive");
    m->setMainTexture("lamp_pair");
    // Moves uv (0, 0) to the middle of the texture, since planar coordinates count from the mesh's
    // origin.
    m->setTextureOffset(eng::Material::mainTextureProperty, eng::Vec2(0.5f));
    return m;
}

// The light the head lamps throw on the road: a flat quad from just ahead of
// the bumper, its soft round texture stretched over it by the material.
constexpr float kPoolNear = 0.2f, kPoolFar = 7.5f, kPoolHalfWidth = 1.5f;

std::shared_ptr<eng::Mesh> poolMesh() {
    return ContentLibrary::mesh("CarHeadPool", [] {
        MeshBuilder b("HeadLightPool");
        const float w = kPoolHalfWidth;
        // z is measured from the object's origin, which buildCar puts at the front of the body, so
        // the pool starts 0.2 ahead of it and ends at 7.5.
        b.quad(Vec3(-w, 0, kPoolNear), Vec3(w, 0, kPoolNear), Vec3(w, 0, kPoolFar), Vec3(-w, 0, kPoolFar), Vec3(0, 1, 0));
        return b.build();
    });
}

std::shared_ptr<eng::Material> poolMaterial(ContentLibrary& lib) {
    // The scale and offset map the quad's metres to 0..1, using the same constants as poolMesh so
    // the two stay in step. Across, x = -1.5 gives -1.5 / 3 + 0.5 = 0 and x = 1.5 gives 1. Along,
    // z = 0.2 gives 0.2 / 7.3 - 0.2 / 7.3 = 0 and z = 7.5 gives 7.3 / 7.3 = 1.
    auto m = lib.material("HeadLightPool", Color(0.62f, 0.56f, 0.4f), "Particles/Additive");
    m->setMainTexture("particle");
    // Planar uv is metres; the dot spans the quad.
    m->setTextureScale(eng::Material::mainTextureProperty,
                       eng::Vec2(1.0f / (2 * kPoolHalfWidth), 1.0f / (kPoolFar - kPoolNear)));
    m->setTextureOffset(eng::Material::mainTextureProperty,
                        eng::Vec2(0.5f, -kPoolNear / (kPoolFar - kPoolNear)));
    return m;
}

// Red lamps that glow a little by day and stand out at night; brake lights
// brighten them further (TailLight).
std::shared_ptr<eng::Material> tailMaterial(ContentLibrary& lib) {
    auto m = lib.material("CarTailLight", Color(0.75f, 0.05f, 0.05f));
    m->setColor("_EmissionColor", Color(0.5f, 0.03f, 0.02f));
    return m;
}

// Wheel set styles: spokes and rim colour for sets 1..6.
struct WheelStyle {
    int spokes;
    float rimRatio;
    Color rim;
    const char* rimName;
};

const WheelStyle& wheelStyle(int index) {
    static const WheelStyle styles[6] = {
        {5, 0.62f, Color(0.78f, 0.78f, 0.8f), "Silver"}, {6, 0.66f, Color(0.08f, 0.08f, 0.09f), "Black"},
        {10, 0.64f, Color(0.85f, 0.68f, 0.2f), "Gold"},  {3, 0.6f, Color(0.8f, 0.1f, 0.1f), "Red"},
        {8, 0.68f, Color(0.95f, 0.95f, 0.95f), "White"}, {4, 0.62f, Color(0.55f, 0.35f, 0.2f), "Bronze"},
    };
    // Set numbers count from 1 and wrap round: 1 gives the first style, 6 the last, 7 the first
    // again, and 0 the last. The index has to be -5 or more, because below that the remainder is
    // negative.
    return styles[(index - 1 + 6) % 6];
}

// A wheel lying along x: tyre (slot 0), rim (slot 1), spokes (slot 2).
std::shared_ptr<eng::Mesh> wheelMesh(float r, float w, int style) {
    char k[64];
    // The key is built from size and style, not the car's name, so cars with equal wheels use the
    // same one; the Truck's first set is Wheel/0.250/0.160/1. Sizes are rounded to three decimals,
    // so wheels have to differ by at least about 0.001 to count as different.
    std::snprintf(k, sizeof k, "Wheel/%.3f/%.3f/%d", static_cast<double>(r), static_cast<double>(w), style);
    return ContentLibrary::mesh(k, [&] {
        const WheelStyle& ws = wheelStyle(style);
        MeshBuilder b("Wheel");
        b.slot(0).cylinder(Vec3(0), r, w, Axis::X, 12);
        // Each layer is a little wider than the one before, so it shows on both faces of the wheel
        // and does not share a plane with it. With w = 0.16 the half widths are 0.08 for the tyre,
        // 0.086 for the rim, 0.092 for the spokes and 0.095 for the hub.
        b.slot(1).cylinder(Vec3(0), r * ws.rimRatio, w + 0.012f, Axis::X, 12);
        for (int i = 0; i < ws.spokes; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(ws.spokes);
            // dir points out along the spoke and side is dir turned a quarter turn. The profile is
            // then a thin rectangle from the wheel's centre to 95% of the rim: on the Truck's
            // first set, 0.25 * 0.62 * 0.95, about 0.147 long and 0.035 wide.
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            const float len = r * ws.rimRatio * 0.95f, half = r * 0.07f;
            b.slot(2).prism({side * half, side * half + dir * len, -side * half + dir * len, -side * half}, Axis::X,
                            -(w * 0.5f + 0.012f), w * 0.5f + 0.012f);
        }
        b.slot(2).cylinder(Vec3(0), r * 0.18f, w + 0.03f, Axis::X, 8);  // hub
        return b.build();
    });
}

std::vector<std::shared_ptr<eng::Material>> wheelMaterials(ContentLibrary& lib, int style) {
    const WheelStyle& ws = wheelStyle(style);
    const Color spoke(ws.rim.r * 0.8f, ws.rim.g * 0.8f, ws.rim.b * 0.8f);
    // The order follows wheelMesh's slots: tyre, rim, spokes. The rim's name is part of the
    // material names, so each style has its own pair while the tyre material is common to them
    // all.
    return {lib.material("Tyre", Color(0.06f, 0.06f, 0.06f)), lib.material(std::string("Rim") + ws.rimName, ws.rim),
            lib.material(std::string("Spoke") + ws.rimName, spoke)};
}

// Front wheels on steering pivots; both rear wheels under one axle node.
void buildWheelSet(eng::GameObject& root, const CarDesign& s, int style, ContentLibrary& lib) {
    const auto mesh = wheelMesh(s.wheelRadius, s.wheelWidth, style);
    const auto mats = wheelMaterials(lib, style);
    ObjectBuilder set(root);
    auto& parts = set.add<wheelSetsScript>();
    // x comes from wheelX, which takes the wider of two positions. For the Truck half the track is
    // 0.47, but 0.56 - 0.08 + 0.04 = 0.52 wins, which puts the tyre's outer face at 0.60, 0.04
    // beyond the body. y equals the radius, so the tyres touch the road at height 0.
    const float x = wheelX(s), y = s.wheelRadius, front = s.wheelbase * 0.5f, rear = -s.wheelbase * 0.5f;

    // The pivot holds the position and the wheel sits at its origin, so steering can turn the
    // pivot while rolling turns the wheel, without the two rotations mixing.
    ObjectBuilder rightPivot = set.child("RightFrontWheelParent").at(x, y, front);
    ObjectBuilder right = rightPivot.child("RightFrontWheel").mesh(mesh, mats);
    ObjectBuilder leftPivot = set.child("LeftFrontWheelParent").at(-x, y, front);
    ObjectBuilder left = leftPivot.child("LeftFrontWheel").mesh(mesh, mats);
    // The node lies on the axle line, so turning it about x rolls both rear wheels in place; they
    // are only shifted sideways from it.
    ObjectBuilder axle = set.child("WheelsBack").at(0, y, rear);
    ObjectBuilder rightBack = axle.child("RightBackWheel").at(x, 0, 0).mesh(mesh, mats);
    ObjectBuilder leftBack = axle.child("LeftBackWheel").at(-x, 0, 0).mesh(mesh, mats);

    parts.RightFrontWheelParent = &rightPivot.object();
    parts.RightFrontWheel = &right.object();
    parts.LeftFrontWheelParent = &leftPivot.object();
    parts.LeftFrontWheel = &left.object();
    parts.RightBackWheel = &rightBack.object();
    parts.LeftBackWheel = &leftBack.object();
    parts.WheelsBack = &axle.object();
}

// Adds a trail that fades from 0.8 opacity to nothing as it ages. The returned object belongs to
// the car's tree, so the caller can keep its address after the local builder is gone.
eng::GameObject& skidMark(ObjectBuilder& car, const std::string& name, const Vec3& at, float width,
                          ContentLibrary& lib) {
    ObjectBuilder mark = car.child(name).at(at);
    auto& trail = mark.add<eng::TrailRenderer>();
    trail.time = 2.5f;
    trail.startWidth = trail.endWidth = width;
    trail.startColor = Color(0.04f, 0.04f, 0.04f, 0.8f);
    trail.endColor = Color(0.04f, 0.04f, 0.04f, 0.0f);
    trail.minVertexDistance = 0.25f;
    trail.setSharedMaterial(lib.material("SkidMark", Color(0.04f, 0.04f, 0.04f, 0.8f), ContentLibrary::transparent));
    return mark.object();
}

void buildCar(eng::GameObject& root, const CarDesign& s, const Color& paint, ContentLibrary& lib) {
    const float hl = s.length * 0.5f, hw = s.width * 0.5f, c = s.clearance;
    // From the underside to the top of the glass. The Truck gives 0.58 + 0.38 - 0.18 = 0.78, and
    // the collider below, centred at 0.57, spans heights 0.18 to 0.96.
    const float height = s.bodyTop + s.cabinHeight - c;

    ObjectBuilder car(root);
    car.tag("Player");
    auto& body = car.add<eng::Rigidbody>();
    body.useGravity = false;
    body.mass = 1200;
    body.constraints = eng::Rigidbody::FreezePositionY;  // held at the road height by the driving step
    car.add<eng::BoxCollider>(Vec3(0, c + height * 0.5f, 0), Vec3(s.width, height, s.length));

    // All that is seen of the car's body hangs under this node, which CarController later gets as
    // carBody. Turning it therefore leaves the root with its collider, and the skid marks and
    // flame beside it, where they are.
    ObjectBuilder visible = car.child("Body");
    // The materials are listed in shellMesh's slot order: paint, glass, trim, lamps. Changing one
    // order means changing the other, here and in buildShowroomModel.
    visible.child("body").mesh(shellMesh(s), {lib.material(s.name + "_Body", paint),
                                              lib.material("CarGlass", Color(0.12f, 0.16f, 0.22f)),
                                              lib.material("CarTrim", Color(0.07f, 0.07f, 0.08f)),
                                              lib.material("CarLamp", Color(0.95f, 0.95f, 0.85f), ContentLibrary::unlit)});
    auto tailLook = tailMaterial(lib);
    tailLook->setFloat("_Metallic", 1.0f);
    ObjectBuilder tail = visible.child("TailLights").mesh(tailLightMesh(s), tailLook);
    tail.add<TailLight>().Target = &tail.object();

    ObjectBuilder heads = visible.child("HeadLights");
    heads.add<HeadLight>();
    for (float side : {-1.0f, 1.0f}) {
        // The same x and y as the lamp boxes in shellMesh, and 0.005 ahead of their front faces,
        // so each light starts just outside its lamp.
        ObjectBuilder lamp = heads.child(side < 0 ? "HeadLightLeft" : "HeadLightRight")
                                 .at(side * hw * 0.68f, c + 0.13f, hl + 0.03f);
        auto& light = lamp.add<eng::Light>();
        light.type = eng::LightType::Spot;
        light.color = Color(1.0f, 0.95f, 0.8f);
        light.intensity = 1.6f;
        light.range = 35;
        light.spotAngle = 55;
    }
    // Slightly above the road, so the pool is not drawn in the same plane as the surface.
    heads.child("LightPool").at(0, 0.015f, hl).mesh(poolMesh(), poolMaterial(lib));
    // The lamps sit 0.34 * width from the middle, and the scale is four times that. On a quad one
    // unit wide they then fall a quarter in from each edge; a change to the lamps' place in
    // tailLightMesh has to be made here too.
    heads.child("TailGlow")
        .at(0, s.bodyTop - 0.07f, -hl - 0.06f)
        .scale(Vec3(s.width * 0.34f * 4, 0.6f, 1))
        .mesh(PropMeshes::rearQuad(), tailGlowMaterial(lib));

    const float rear = -s.wheelbase * 0.5f, front = s.wheelbase * 0.5f, x = wheelX(s);
    auto& cc = car.add<CarController>();
    // The marks start where the tyres meet the road: wheelX and the axle positions are the ones
    // buildWheelSet uses, and each trail is as wide as a tyre.
    cc.leftSkidMark = &skidMark(car, "SkidMarkLeft", Vec3(-x, 0.01f, rear), s.wheelWidth, lib);
    cc.rightSkidMark = &skidMark(car, "SkidMarkRight", Vec3(x, 0.01f, rear), s.wheelWidth, lib);
    // Designs without the front pair leave these two fields as CarController set them.
    if (s.frontSkidPair) {
        cc.leftSkidMark2 = &skidMark(car, "SkidMarkLeft2", Vec3(-x, 0.01f, front), s.wheelWidth, lib);
        cc.rightSkidMark2 = &skidMark(car, "SkidMarkRight2", Vec3(x, 0.01f, front), s.wheelWidth, lib);
    }

    // Just behind the right exhaust pipe from shellMesh, which ends at -hl - 0.04. The half turn
    // about y points the object's forward direction to the rear of the car.
    ObjectBuilder flame = car.child("ExhaustFlame").at(hw * 0.45f, c + 0.07f, -hl - 0.05f).euler(0, 180, 0);
    auto& fire = flame.add<eng::ParticleEmitter>();
    fire.emissionRate = 80;
    fire.lifetime = 0.18f;
    fire.startSpeed = 2.5f;
    fire.startSize = 0.12f;
    fire.startColor = Color(1.0f, 0.65f, 0.15f, 0.9f);
    fire.endColor = Color(1.0f, 0.15f, 0.05f, 0.0f);
    fire.coneAngle = 10;
    // At 80 particles a second living 0.18 seconds each, about 14 are alive at once, so this limit
    // is not reached with the present values.
    fire.maxParticles = 60;
    fire.setSharedMaterial(lib.material("ExhaustFlame", Color(1.0f, 0.5f, 0.1f), ContentLibrary::particles));

    cc.turnSpeed = s.turnSpeed;
    cc.carBody = &visible.object();
    cc.particleParent = &flame.object();
    cc.tailLights = &tail.object();
    cc.maxBrakesRotation = s.maxBrakesRotation;
    cc.maxAccelerationRotation = s.maxAccelerationRotation;
    cc.rotationFactorZ = s.rotationFactorZ;
    cc.rotationFactorY = s.rotationFactorY;
    // Larger than the car so that it shows around the body: 1.792 by 3.575 for the Truck. The
    // showroom model uses the same factors.
    car.add<eng::BlobShadow>().size = eng::Vec2(s.width * 1.6f, s.length * 1.3f);
}

}  // namespace

// Adds no wheels; those come from the wheel set templates. An unknown name still gives a model,
// since design falls back to the default measurements. The paint is the caller's choice, while
// meshes and other materials use the same names as the run car's.
void PlayerCars::buildShowroomModel(eng::GameObject& root, const std::string& carName, const eng::Color& paint,
                                    ContentLibrary& lib) {
    // The run car's shell and lamps, without physics or driving components.
    const CarDesign s = design(carName);
    ObjectBuilder visible = ObjectBuilder(root).child("Body");
    visible.child("body").mesh(shellMesh(s), {lib.material(s.name + "_Body", paint),
                                              lib.material("CarGlass", Color(0.12f, 0.16f, 0.22f)),
                                              lib.material("CarTrim", Color(0.07f, 0.07f, 0.08f)),
                                              lib.material("CarLamp", Color(0.95f, 0.95f, 0.85f), ContentLibrary::unlit)});
    visible.child("TailLights").mesh(tailLightMesh(s), tailMaterial(lib));
    ObjectBuilder(root).add<eng::BlobShadow>().size = eng::Vec2(s.width * 1.6f, s.length * 1.3f);
}

// Returns a copy, so callers can change it freely. An unknown name gives the default measurements
// under that name and no error; ask hasDesign first where the difference matters. The table is
// built once, on the first call.
CarDesign PlayerCars::design(const std::string& name) {
    static const std::vector<CarDesign> all = designs();
    for (const auto& s : all)
        if (s.name == name) return s;
    CarDesign generic;
    generic.name = name;
    return generic;
}

bool PlayerCars::hasDesign(const std::string& name) {
    static const std::vector<CarDesign> all = designs();
    for (const auto& s : all)
        if (s.name == name) return true;
    return false;
}

void PlayerCars::registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library,
                                   const Catalogue& catalogue) {
    eng::Resources& res = engine.resources();
    for (const auto& car : catalogue.cars) {
        // A car no design knows gets no template: the start-up's check names it.
        if (!hasDesign(car.name)) continue;
        // The functions registered below can run long after this loop, so they hold copies of the
        // design and colour, and the shared pointer keeps the library alive for them.
        const CarDesign s = design(car.name);
        // Paint materials, named after their path's last segment ("Classic_Orange"),
        // so a painted body still carries the car's name for the next repaint.
        for (const auto& paint : car.paints) {
            const auto slash = paint.materialPath.rfind('/');
            const std::string name =
                slash == std::string::npos ? paint.materialPath : paint.materialPath.substr(slash + 1);
            res.add<eng::Material>(paint.materialPath, library->material(name, paint.color));
        }
        // The first paint listed is the standard one; a car with no paints takes its design's own
        // colour.
        const Color standard = car.paints.empty() ? s.paint : car.paints.front().color;
        res.addPrefab(
            car.templatePath, [s, standard, library](eng::GameObject& root) { buildCar(root, s, standard, *library); },
            car.name);

        // The run fits set 1; the catalogue's list names the rest (normally 1..6).
        std::vector<std::string> sets = car.wheelSetPaths;
        // Adds whichever of the six standard paths the catalogue left out, skipping those present
        // so that no path is registered twice by this step.
        for (int k = 1; k <= 6; ++k) {
            const std::string path = Catalogue::wheelSetPath(car.name, k);
            if (std::find(sets.begin(), sets.end(), path) == sets.end()) sets.push_back(path);
        }
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::string& path = sets[i];
            // The style is the number after the last "_WS_": a path ending in Truck_WS_3 gives 3.
            // Without that marker the place in the list counts, starting from 1. If no digits
            // follow it, atoi gives 0, which wheelStyle wraps to the sixth style.
            const auto at = path.rfind("_WS_");
            const int style = at == std::string::npos ? static_cast<int>(i) + 1 : std::atoi(path.c_str() + at + 4);
            res.addPrefab(path, [s, style, library](eng::GameObject& root) { buildWheelSet(root, s, style, *library); });
        }
        // The showroom fits the same sets from its own folder.
        for (int k = 1; k <= 6; ++k)
            res.addPrefab("CarWheelsMenu/" + car.name + "/" + car.name + "_WS_" + std::to_string(k),
                          [s, k, library](eng::GameObject& root) { buildWheelSet(root, s, k, *library); });
    }
}

}  // namespace content
