/*
 * Turns a table of vehicle designs into prefabs. Each table row gives the measures, colours and
 * options; shape() models the body from them, and buildTraffic() adds materials, physics, lamps,
 * wheels and behaviour when a prefab is built. In every mesh x runs across the car, y up from the
 * road and z forward, with the origin at the middle of the car on the ground. Wheel radius and
 * axle positions come from shared helpers, so the arches in the body mesh and the separate wheel
 * objects stay in line.
 */
#include "content/TrafficCars.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "content/PropMeshes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "run/HeadLight.h"
#include "run/LightChange.h"
#include "run/TrafficHeightCorrector.h"
#include "run/WheelSpin.h"
#include "run/trafficCar.h"
#include "platform/render/BlobShadow.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

// Chooses the wheel radius, the axle layout and the branch of shape() that models the body.
// Several designs share a shape and are then told apart by their type name.
enum class Shape { Car, Pickup, Van, Bus, BoxTruck, Semi };

// One row of the table. The type name is also the mesh key, the prefix of the paint and accent
// materials and the source of the prefab path, so it must be unique. shape() compares it with
// fixed names as well, so renaming a row here alone drops its special parts, such as the police
// light bar.
struct TrafficDesign {
    std::string type;
    Shape shape;
    // The height is that of the main body. Beacons, the ice cream cone and the raised van roof
    // stand above it.
    float length, width, height;
    Color body, accent;
    float laneChangeDelay;
    bool indicators;     // carries LightChange with two indicator lights
    bool heavy;          // rides a little higher on sand and snow
};

// Built on the first call and kept for the whole run, so references into the table stay valid. The
// order of the rows is also the order in which types() lists the names.
const std::vector<TrafficDesign>& designs() {
    static const std::vector<TrafficDesign> all{
        {"TrailerAttach", Shape::Semi, 6.4f, 1.28f, 1.5f, Color(0.75f, 0.12f, 0.1f), Color(0.92f, 0.92f, 0.9f), 2.0f, false, true},
        {"SmallCar", Shape::Car, 2.1f, 0.98f, 0.68f, Color(0.35f, 0.7f, 0.95f), Color(0.9f, 0.9f, 0.9f), 0.6f, true, false},
        {"SchoolBus", Shape::Bus, 5.2f, 1.25f, 1.5f, Color(0.98f, 0.75f, 0.05f), Color(0.1f, 0.1f, 0.1f), 1.6f, true, true},
        {"Police-Car", Shape::Car, 2.55f, 1.06f, 0.74f, Color(0.08f, 0.08f, 0.1f), Color(0.95f, 0.95f, 0.95f), 0.4f, true, false},
        {"Pickup", Shape::Pickup, 2.7f, 1.1f, 0.92f, Color(0.55f, 0.4f, 0.25f), Color(0.2f, 0.2f, 0.2f), 0.9f, true, false},
        {"IceCreamtruck", Shape::Van, 3.2f, 1.15f, 1.45f, Color(0.98f, 0.7f, 0.8f), Color(0.55f, 0.85f, 0.95f), 1.2f, false, false},
        {"DeliveryVan", Shape::Van, 3.0f, 1.12f, 1.35f, Color(0.95f, 0.95f, 0.95f), Color(0.2f, 0.4f, 0.8f), 1.0f, true, false},
        {"DeliverySemi", Shape::BoxTruck, 4.4f, 1.25f, 1.6f, Color(0.95f, 0.5f, 0.1f), Color(0.6f, 0.62f, 0.65f), 1.8f, false, true},
        {"Bus", Shape::Bus, 5.8f, 1.28f, 1.55f, Color(0.15f, 0.55f, 0.3f), Color(0.8f, 0.82f, 0.85f), 1.7f, true, true},
        {"Armored", Shape::Van, 3.0f, 1.18f, 1.3f, Color(0.3f, 0.32f, 0.3f), Color(0.7f, 0.6f, 0.2f), 1.1f, true, true},
        {"Ambulance", Shape::Van, 3.0f, 1.15f, 1.4f, Color(0.97f, 0.97f, 0.97f), Color(0.85f, 0.1f, 0.1f), 0.5f, true, false},
    };
    return all;
}

// Wheel radius and axle positions along the car (front first) of a shape.
float wheelRadius(const TrafficDesign& s) {
    // The three big shapes break out to the shared return below, which gives them 0.24. A new
    // shape without a case would get that radius too.
    switch (s.shape) {
    case Shape::Car:
    case Shape::Pickup:
        return 0.19f;
    case Shape::Van:
        return 0.22f;
    case Shape::Bus:
    case Shape::BoxTruck:
    case Shape::Semi:
        break;
    }
    return 0.24f;
}

// Positions are measured from the car's middle. SmallCar is 2.1 long, so hl is 1.05 and its axles
// sit at 0.5 and -0.55. For the box truck and the semi the last two entries are the rear pair, the
// hindmost first: the 6.4 long semi gives 2.65, 1.6, -2.5 and -1.95.
std::vector<float> axles(const TrafficDesign& s) {
    const float hl = s.length * 0.5f;
    switch (s.shape) {
    case Shape::Car:
    case Shape::Pickup:
        return {hl - 0.55f, -hl + 0.5f};
    case Shape::Van:
        return {hl - 0.6f, -hl + 0.6f};
    case Shape::Bus:
        return {hl - 0.9f, -hl + 1.1f};
    case Shape::BoxTruck:
        return {hl - 0.7f, -hl + 0.8f, -hl + 1.4f};
    case Shape::Semi:
        break;
    }
    return {hl - 0.55f, hl - 1.6f, -hl + 0.7f, -hl + 1.25f};
}

// Dark flares over each wheel, standing a little proud of the sides.
void arches(MeshBuilder& b, float hw, float r, const std::vector<float>& at) {
    b.slot(2);
    for (float z : at)
        for (float side : {-1.0f, 1.0f}) {
            // The flare starts 0.01 inside the body's side and ends 0.022 outside it. On the left
            // side `out` is the smaller x, hence the min and max, which give the prism its lower
            // bound first.
            const float in = side * (hw - 0.01f), out = side * (hw + 0.022f);
            b.prism({{z - r * 1.3f, r * 0.85f}, {z + r * 1.3f, r * 0.85f}, {z + r * 0.8f, r * 2.0f}, {z - r * 0.8f, r * 2.0f}},
                    Axis::X, std::min(in, out), std::max(in, out));
        }
}

// Both wheels of one axle, centred on it: tyres (slot 0), rims with three
// bright spokes that show them turning (slot 1). Their outer faces stand
// just outside the body's sides.
std::shared_ptr<eng::Mesh> axleMesh(float r, float halfTrack) {
    // The key holds both measures, so designs with the same wheels and width ask for the same
    // mesh: the Bus and TrailerAttach, both 1.28 wide, come to 0.240 and 0.600. Anything else that
    // changes the wheel's look would have to go into the key too.
    return ContentLibrary::mesh(PropMeshes::key("TrafficAxle/%.3f/%.3f", r, halfTrack), [=] {
        MeshBuilder b("TrafficAxle");
        const float w = 0.13f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * halfTrack;
            b.slot(0).cylinder(Vec3(x, 0, 0), r, w, Axis::X, 10);
            // The rim disc is 0.012 thick, so a centre 0.006 beyond the tyre puts its inner side
            // flush with the tyre's outer face. The spokes reach 0.008 either way and so stand
            // 0.002 proud of the disc, which keeps the surfaces from flickering against each
            // other.
            const float face = x + side * (w * 0.5f + 0.006f);
            b.slot(1).cylinder(Vec3(face, 0, 0), r * 0.55f, 0.012f, Axis::X, 8);
            for (int k = 0; k < 3; ++k) {
                // The angle is a third of a full turn in radians, so the spokes point to 0, 120
                // and 240 degrees. They reach 0.82 of the radius, past the rim's 0.55, and so show
                // against the dark tyre.
                const float a = 2.0943951f * static_cast<float>(k);
                const eng::Vec2 dir(std::cos(a), std::sin(a)), across(-dir.y, dir.x);
                const eng::Vec2 c0 = across * (r * 0.08f), c1 = dir * (r * 0.82f);
                b.slot(1).prism({c0, c0 + c1, -c0 + c1, -c0}, Axis::X, face - 0.008f, face + 0.008f);
            }
        }
        return b.build();
    });
}

// Slots: 0 body, 1 glass, 2 dark trim, 3 accent, 4 rear lamps, 5 red and 6 blue
// beacons (police and ambulance only). The wheels are objects of their own.
std::shared_ptr<eng::Mesh> shape(const TrafficDesign& s) {
    // The key is the type alone, so the builder may depend only on what is fixed for a design,
    // never on a single car.
    return ContentLibrary::mesh("Traffic/" + s.type, [&] {
        MeshBuilder b(s.type + "_Mesh");
        // `c` is the height of the body's underside; the box collider in buildTraffic() starts at
        // the same 0.1.
        const float hl = s.length * 0.5f, hw = s.width * 0.5f, h = s.height, c = 0.1f;
        // A red and a blue beacon side by side on a roof at height y.
        auto lightBar = [&](float y, float z, float width) {
            // Each beacon is 0.46 of the width and centred a quarter out, which leaves a gap of
            // 0.04 of the width between them: about 0.03 on the police car's 0.742 wide bar.
            b.slot(2).box(Vec3(0, y + 0.015f, z), Vec3(width, 0.03f, 0.16f));
            b.slot(5).box(Vec3(-width * 0.25f, y + 0.06f, z), Vec3(width * 0.46f, 0.07f, 0.13f));
            b.slot(6).box(Vec3(width * 0.25f, y + 0.06f, z), Vec3(width * 0.46f, 0.07f, 0.13f));
        };
        // Side windows: dark glass bands on both sides, a hair outside the body.
        auto sideWindows = [&](float y0, float y1, float z0, float z1, float panes) {
            const float pane = (z1 - z0) / panes;
            for (float side : {-1.0f, 1.0f})
                for (int k = 0; k < static_cast<int>(panes); ++k) {
                    // Each pane gives up 0.04 at both ends, leaving 0.08 of body colour between
                    // neighbours. The school bus has 3.85 for six panes, so each gets about 0.642
                    // and its glass is about 0.562 long.
                    const float a = z0 + pane * static_cast<float>(k) + 0.04f, e = a + pane - 0.08f;
                    b.slot(1).box(Vec3(side * (hw + 0.004f), (y0 + y1) * 0.5f, (a + e) * 0.5f),
                                  Vec3(0.008f, y1 - y0, e - a));
                }
        };
        switch (s.shape) {
        case Shape::Car:
        case Shape::Pickup: {
            // `top` is the line where the painted lower body ends and the narrower glass cabin
            // begins; on SmallCar it is 0.408 of the 0.68 height.
            const float top = h * 0.6f;
            b.slot(0).prism({{-hl, c}, {hl, c}, {hl, c + 0.13f}, {hl - 0.45f, top}, {-hl + 0.1f, top}, {-hl, top - 0.08f}},
                            Axis::X, -hw, hw);
            // The pickup's cabin starts just behind the middle, which leaves the rear free for the
            // bed; the other cars carry theirs back to 0.45 from the tail.
            const float cabinBack = s.shape == Shape::Pickup ? -0.05f : -hl + 0.45f;
            const float cabinFront = s.shape == Shape::Pickup ? hl - 0.55f : hl - 0.7f;
            b.slot(1).prism({{cabinBack, top}, {cabinFront, top}, {cabinFront - 0.25f, h}, {cabinBack + 0.15f, h}},
                            Axis::X, -hw * 0.88f, hw * 0.88f);
            // The roof: the accent colour on the small car (two-tone), the body's elsewhere.
            b.slot(s.type == "SmallCar" ? 3 : 0)
                .box(Vec3(0, h + 0.012f, (cabinBack + 0.15f + cabinFront - 0.25f) * 0.5f),
                     Vec3(s.width * 0.86f, 0.025f, cabinFront - cabinBack - 0.4f));
            // Pillars between the windows.
            const float mid = (cabinBack + cabinFront) * 0.5f - 0.05f;
            for (float side : {-1.0f, 1.0f})
                b.slot(0).box(Vec3(side * hw * 0.885f, (top + h) * 0.5f, mid), Vec3(0.02f, h - top, 0.06f));
            b.slot(2).box(Vec3(0, c + 0.06f, 0), Vec3(s.width + 0.01f, 0.07f, s.length * 0.62f));  // sills
            if (s.shape == Shape::Pickup) {
                // The bed runs from the tail to 0.03 behind the cabin. With hl 1.35 that is -1.35
                // to -0.08, so `len` is 1.27 and `bedMid` is -0.715.
                const float bedMid = (cabinBack - 0.03f + -hl) * 0.5f, len = cabinBack - 0.03f + hl;
                b.slot(0).box(Vec3(hw - 0.03f, top + 0.08f, bedMid), Vec3(0.06f, 0.16f, len));
                b.slot(0).box(Vec3(-hw + 0.03f, top + 0.08f, bedMid), Vec3(0.06f, 0.16f, len));
                b.slot(0).box(Vec3(0, top + 0.08f, -hl + 0.03f), Vec3(s.width - 0.12f, 0.16f, 0.06f));
                b.slot(2).box(Vec3(0, top + 0.005f, bedMid), Vec3(s.width - 0.14f, 0.01f, len - 0.1f));
                // A roll bar behind the cabin.
                for (float side : {-1.0f, 1.0f})
                    b.slot(2).box(Vec3(side * (hw - 0.08f), top + 0.2f, cabinBack - 0.1f), Vec3(0.05f, 0.4f, 0.05f));
                b.slot(2).box(Vec3(0, top + 0.4f, cabinBack - 0.1f), Vec3(s.width - 0.1f, 0.05f, 0.05f));
            }
            if (s.type == "Police-Car") {
                // The roof slab's upper face is at h + 0.0245, so the bar is raised by 0.025 to
                // rest on it and not sink into it.
                lightBar(h + 0.025f, -0.05f, s.width * 0.7f);
                // White doors on the black body, and a push bar.
                for (float side : {-1.0f, 1.0f})
                    b.slot(3).box(Vec3(side * (hw + 0.003f), (c + 0.14f + top) * 0.5f, -0.05f),
                                  Vec3(0.006f, top - c - 0.18f, s.length * 0.42f));
                b.slot(2).box(Vec3(0, c + 0.16f, hl + 0.07f), Vec3(s.width * 0.6f, 0.14f, 0.04f));
            }
            break;
        }
        case Shape::Van: {
            const bool ambulance = s.type == "Ambulance";
            if (ambulance) {
                // A low cab ahead of a tall square box.
                const float cab = 0.95f, cabTop = h * 0.74f;
                b.slot(0).prism({{hl - cab, c}, {hl, c}, {hl, c + 0.4f}, {hl - 0.3f, cabTop}, {hl - cab, cabTop}},
                                Axis::X, -hw, hw);
                b.slot(1).quad(Vec3(-hw * 0.85f, c + 0.5f, hl - 0.08f), Vec3(hw * 0.85f, c + 0.5f, hl - 0.08f),
                               Vec3(hw * 0.85f, cabTop - 0.05f, hl - 0.27f), Vec3(-hw * 0.85f, cabTop - 0.05f, hl - 0.27f),
                               Vec3(0, 0.6f, 1));
                // Shortening the box by the cab and moving it back by half the cab keeps its rear
                // at the tail. With length 3 and cab 0.95 it covers -1.5 to 0.55, exactly where
                // the cab begins. The bus with a bonnet uses the same sum.
                b.slot(0).box(Vec3(0, (h + c) * 0.5f, -cab * 0.5f), Vec3(s.width, h - c, s.length - cab));
                lightBar(h, hl - cab - 0.1f, s.width * 0.8f);
                // Red crosses on the back and both sides.
                const float cy = h * 0.62f, arm = 0.34f, bar = 0.1f;
                // A cross is two overlapping bars, each 0.008 thick and centred 0.004 outside the
                // panel, so the inner face touches the panel and the colour shows in full.
                b.slot(3).box(Vec3(0, cy, -hl - 0.004f), Vec3(arm, bar, 0.008f));
                b.slot(3).box(Vec3(0, cy, -hl - 0.004f), Vec3(bar, arm, 0.008f));
                for (float side : {-1.0f, 1.0f}) {
                    b.slot(3).box(Vec3(side * (hw + 0.004f), cy, -cab * 0.5f), Vec3(0.008f, bar, arm));
                    b.slot(3).box(Vec3(side * (hw + 0.004f), cy, -cab * 0.5f), Vec3(0.008f, arm, bar));
                }
                b.slot(3).box(Vec3(0, h * 0.36f, 0), Vec3(s.width + 0.01f, 0.1f, s.length * 0.96f));  // stripe
            } else {
                b.slot(0).prism({{-hl, c}, {hl, c}, {hl, c + 0.45f}, {hl - 0.35f, h}, {-hl, h}}, Axis::X, -hw, hw);
                b.slot(1).quad(Vec3(-hw * 0.85f, c + 0.62f, hl - 0.08f), Vec3(hw * 0.85f, c + 0.62f, hl - 0.08f),
                               Vec3(hw * 0.85f, h - 0.08f, hl - 0.33f), Vec3(-hw * 0.85f, h - 0.08f, hl - 0.33f),
                               Vec3(0, 0.6f, 1));
            }
            if (s.type == "IceCreamtruck") {
                // Pastel stripes, a serving hatch under an awning on each side, the cone on the roof.
                b.slot(3).box(Vec3(0, c + 0.2f, 0), Vec3(s.width + 0.01f, 0.1f, s.length * 0.98f));
                b.slot(3).box(Vec3(0, h - 0.06f, -0.1f), Vec3(s.width + 0.01f, 0.08f, s.length * 0.75f));
                sideWindows(h * 0.5f, h * 0.78f, -hl + 0.4f, hl - 1.0f, 2);
                for (float side : {-1.0f, 1.0f})
                    b.slot(3).prism({{-hl + 0.35f, h * 0.82f}, {hl - 0.95f, h * 0.82f}, {hl - 0.95f, h * 0.86f},
                                     {-hl + 0.35f, h * 0.86f}},
                                    Axis::X, side < 0 ? -hw - 0.12f : hw, side < 0 ? -hw : hw + 0.12f);
                b.slot(3).taper(Vec3(0, h, -0.4f), 0.03f, 0.2f, 0.45f, 8);           // cone
                // The scoop starts at the height where the 0.45 tall cone ends and is 0.01 wider
                // than its rim, so it seems to rest on it.
                b.slot(0).taper(Vec3(0, h + 0.45f, -0.4f), 0.21f, 0.03f, 0.22f, 8);  // scoop
            }
            if (s.type == "DeliveryVan") {
                b.slot(3).box(Vec3(0, h * 0.5f, -0.1f), Vec3(s.width + 0.01f, 0.16f, s.length * 0.72f));  // stripe
                b.slot(2).box(Vec3(0, h * 0.55f, -hl - 0.006f), Vec3(0.02f, h * 0.75f, 0.012f));         // door line
                b.slot(0).box(Vec3(0, h + 0.09f, -0.25f), Vec3(s.width * 0.9f, 0.18f, s.length * 0.62f)); // high roof
                sideWindows(h * 0.58f, h * 0.86f, hl - 1.05f, hl - 0.45f, 1);
            }
            if (s.type == "Armored") {
                // Slit windows, a gold band, a roof hatch and a bull bar.
                sideWindows(h * 0.72f, h * 0.8f, -hl + 0.3f, hl - 0.8f, 3);
                b.slot(3).box(Vec3(0, h * 0.42f, 0), Vec3(s.width + 0.012f, 0.06f, s.length * 0.98f));
                b.slot(2).cylinder(Vec3(0, h + 0.05f, -0.3f), 0.25f, 0.1f, Axis::Y, 8);
                b.slot(2).box(Vec3(0, c + 0.25f, hl + 0.08f), Vec3(s.width * 0.9f, 0.3f, 0.05f));
                for (float y : {h * 0.3f, h * 0.55f})
                    b.slot(2).box(Vec3(0, y, -hl - 0.006f), Vec3(s.width * 0.9f, 0.03f, 0.012f));
            }
            break;
        }
        case Shape::Bus: {
            const bool school = s.type == "SchoolBus";
            // The flat front stands at hl - nose: at the very front of the city bus and 0.75 back
            // on the school bus. The windows and windscreen below subtract it too, so they follow
            // the front.
            const float nose = school ? 0.75f : 0.0f;
            b.slot(0).box(Vec3(0, (h + c) * 0.5f, -nose * 0.5f), Vec3(s.width, h - c, s.length - nose));
            if (school) {
                // The bonnet ahead of the flat front, and black rub rails.
                b.slot(0).prism({{hl - nose - 0.01f, c}, {hl, c}, {hl, h * 0.5f}, {hl - 0.2f, h * 0.56f},
                                 {hl - nose - 0.01f, h * 0.58f}},
                                Axis::X, -hw * 0.82f, hw * 0.82f);
                for (float y : {h * 0.3f, h * 0.48f})
                    b.slot(3).box(Vec3(0, y, -nose * 0.5f), Vec3(s.width + 0.012f, 0.04f, s.length - nose));
            } else {
                b.slot(3).box(Vec3(0, h * 0.4f, 0), Vec3(s.width + 0.012f, 0.06f, s.length * 0.98f));
                b.slot(3).box(Vec3(0, h + 0.1f, -0.3f), Vec3(s.width * 0.7f, 0.2f, s.length * 0.3f));  // roof unit
                // Slot 4 is the tail lamps' slot, so the sign wears the same glowing red material.
                b.slot(4).box(Vec3(0, h - 0.1f, hl + 0.005f), Vec3(s.width * 0.7f, 0.12f, 0.01f));     // route sign
            }
            sideWindows(h * 0.58f, h * 0.88f, -hl + 0.3f, hl - nose - 0.3f, school ? 6 : 5);
            b.slot(1).box(Vec3(0, h * 0.72f, -hl - 0.004f), Vec3(s.width * 0.75f, h * 0.28f, 0.008f));  // rear window
            b.slot(1).box(Vec3(0, h * 0.66f, hl - nose + 0.005f), Vec3(s.width * 0.9f, h * 0.4f, 0.01f));  // windscreen
            break;
        }
        case Shape::BoxTruck: {
            const float cab = 1.3f;
            // Here the cab takes the accent colour and the cargo box the body colour; on the semi
            // it is the other way round. Keep this in mind when changing colours in the table.
            b.slot(3).prism({{hl - cab, c}, {hl, c}, {hl, h * 0.7f}, {hl - 0.25f, h * 0.8f}, {hl - cab, h * 0.8f}},
                            Axis::X, -hw, hw);
            b.slot(1).box(Vec3(0, h * 0.6f, hl - 0.03f), Vec3(s.width * 0.85f, h * 0.22f, 0.08f));
            sideWindows(h * 0.5f, h * 0.72f, hl - 0.75f, hl - 0.25f, 1);
            const float boxLength = s.length - cab - 0.06f;
            b.slot(0).box(Vec3(0, (h + 0.25f) * 0.5f, -cab * 0.5f), Vec3(s.width, h - 0.25f, boxLength));
            // Ribs along the box and the rear doors' frame.
            for (int k = 1; k < 5; ++k) {
                // Four ribs split the box into five equal parts. For the 4.4 long truck the box is
                // 3.04 long and starts at -2.17, so the ribs are 0.608 apart and the first is at
                // -1.562.
                const float z = -cab * 0.5f - boxLength * 0.5f + boxLength * static_cast<float>(k) / 5;
                b.slot(2).box(Vec3(0, (h + 0.25f) * 0.5f, z), Vec3(s.width + 0.016f, h - 0.3f, 0.04f));
            }
            b.slot(2).box(Vec3(0, (h + 0.25f) * 0.5f, -hl - 0.006f), Vec3(0.03f, h - 0.35f, 0.012f));
            b.slot(2).box(Vec3(0, 0.3f, -cab * 0.5f), Vec3(s.width + 0.01f, 0.1f, boxLength * 0.5f));  // side guard
            break;
        }
        case Shape::Semi: {
            const float cab = 1.5f;
            b.slot(0).prism({{hl - cab, c}, {hl, c}, {hl, h * 0.65f}, {hl - 0.3f, h * 0.78f}, {hl - cab, h * 0.78f}},
                            Axis::X, -hw, hw);
            b.slot(1).box(Vec3(0, h * 0.58f, hl - 0.04f), Vec3(s.width * 0.85f, h * 0.2f, 0.09f));
            sideWindows(h * 0.5f, h * 0.68f, hl - 0.8f, hl - 0.3f, 1);
            b.slot(0).box(Vec3(0, h * 0.86f, hl - cab * 0.62f), Vec3(s.width * 0.9f, h * 0.16f, cab * 0.7f));  // fairing
            b.slot(2).box(Vec3(0, 0.3f, hl - cab - 0.2f), Vec3(0.3f, 0.15f, 0.5f));                        // coupling
            for (float side : {-1.0f, 1.0f})  // exhaust stacks behind the cab
                b.slot(2).cylinder(Vec3(side * (hw - 0.06f), h * 0.62f, hl - cab - 0.06f), 0.04f, h * 0.9f, Axis::Y, 6);
            // The 0.4 taken off is the gap between cab and trailer. At length 6.4 the trailer is
            // 4.5 long and covers -3.2 to 1.3, while the cab begins at 1.7; the coupling, from
            // 1.25 to 1.75, bridges the gap.
            const float trailerLength = s.length - cab - 0.4f, trailerZ = -cab * 0.5f - 0.2f;
            b.slot(3).box(Vec3(0, (h + 0.32f) * 0.5f + 0.05f, trailerZ), Vec3(s.width, h - 0.22f, trailerLength));
            b.slot(0).box(Vec3(0, (h + 0.32f) * 0.5f + 0.05f, trailerZ),
                          Vec3(s.width + 0.012f, 0.12f, trailerLength - 0.1f));  // band in the cab's colour
            b.slot(2).box(Vec3(0, 0.3f, trailerZ + trailerLength * 0.12f),
                          Vec3(s.width + 0.01f, 0.16f, trailerLength * 0.45f));  // side skirts
            break;
        }
        }
        // These parts are common to every shape: arches, bumpers and tail lamps. The arches use
        // the same radius and axle list as the wheels built in buildTraffic(), so a change in
        // either helper moves both.
        arches(b, hw, wheelRadius(s), axles(s));
        b.slot(2).box(Vec3(0, c + 0.05f, hl + 0.02f), Vec3(s.width * 0.98f, 0.08f, 0.05f));
        b.slot(2).box(Vec3(0, c + 0.05f, -hl - 0.02f), Vec3(s.width * 0.98f, 0.08f, 0.05f));
        // The lamps sit 0.72 of the half width out and 0.3 high. The TailGlow quad in
        // buildTraffic() repeats these numbers, so change them together.
        for (float side : {-1.0f, 1.0f})
            b.slot(4).box(Vec3(side * hw * 0.72f, c + 0.2f, -hl - 0.03f), Vec3(0.16f, 0.08f, 0.02f));
        return b.build();
    });
}

// Red lamps that glow a little by day and stand out at night.
std::shared_ptr<eng::Material> tailLampMaterial(ContentLibrary& lib) {
    auto m = lib.material("TrafficTailLamp", Color(0.8f, 0.05f, 0.05f));
    m->setColor("_EmissionColor", Color(0.55f, 0.04f, 0.03f));
    return m;
}

// The red glow around a pair of tail lamps, drawn at night over a quad
// scaled so the two dots sit on the lamps.
std::shared_ptr<eng::Material> tailGlowMaterial(ContentLibrary& lib) {
    // Additive drawing only adds light to what is behind it, so the black parts of the texture
    // leave the picture unchanged.
    auto m = lib.material("TailGlow", Color(0.95f, 0.12f, 0.06f), "Particles/Additive");
    m->setMainTexture("lamp_pair");
    m->setTextureOffset(eng::Material::mainTextureProperty, eng::Vec2(0.5f));
    return m;
}

std::shared_ptr<eng::Mesh> indicatorMesh() {
    return ContentLibrary::mesh("TrafficIndicator", [] {
        MeshBuilder b("Indicator");
        b.box(Vec3(0), Vec3(0.12f, 0.07f, 0.03f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> headLampMesh() {
    return ContentLibrary::mesh("TrafficHeadLamps", [] {
        MeshBuilder b("TrafficHeadLamps");
        b.box(Vec3(0), Vec3(0.16f, 0.06f, 0.02f));
        return b.build();
    });
}

// Runs for each prefab root and puts the whole car together. The measures used for lamps, collider
// and wheels are worked out again from the same design, so they must agree with those in shape().
void buildTraffic(eng::GameObject& root, const TrafficDesign& s, ContentLibrary& lib) {
    ObjectBuilder car(root);
    car.tag("trafficCar");
    const auto mesh = shape(s);
    // The order is that of the mesh slots: paint, glass, trim, accent, tail lamps, then the red
    // and the blue beacon.
    std::vector<std::shared_ptr<eng::Material>> looks{
        lib.material(s.type + "_Paint", s.body), lib.material("TrafficGlass", Color(0.15f, 0.2f, 0.26f)),
        lib.material("TrafficTrim", Color(0.06f, 0.06f, 0.07f)), lib.material(s.type + "_Accent", s.accent),
        tailLampMaterial(lib), lib.material("BeaconRed", Color(1.0f, 0.12f, 0.1f), ContentLibrary::unlit),
        lib.material("BeaconBlue", Color(0.15f, 0.35f, 1.0f), ContentLibrary::unlit)};
    // Cuts the list to the number of submeshes, which drops the beacon looks for designs without a
    // light bar. This works because the beacons hold the last two slots; a new optional slot
    // placed earlier would shift the looks after it.
    looks.resize(mesh->subMeshCount());
    car.mesh(mesh, looks);
    auto& body = car.add<eng::Rigidbody>();
    body.isKinematic = true;  // moved by its own code; the body only reports contacts
    body.useGravity = false;
    body.constraints = eng::Rigidbody::FreezeAll;
    // The box spans from 0.1 above the road to the body's height: for SmallCar the centre is 0.39
    // and the size 0.58, so 0.1 to 0.68. Mirroring shape(), it leaves out parts that stand above
    // the height.
    car.add<eng::BoxCollider>(Vec3(0, (s.height + 0.1f) * 0.5f, 0), Vec3(s.width, s.height - 0.1f, s.length));

    const float hl = s.length * 0.5f, hw = s.width * 0.5f;
    // Head lamps glow only on the night level.
    ObjectBuilder lamps = car.child("HeadLamps");
    // The front lamps and the tail glow are all children of this one object, so they are handled
    // as a group.
    lamps.add<HeadLight>();
    for (float side : {-1.0f, 1.0f})
        lamps.child(side < 0 ? "LampLeft" : "LampRight")
            .at(side * hw * 0.7f, 0.28f, hl + 0.03f)
            .mesh(headLampMesh(), lib.material("TrafficHeadLamp", Color(1.0f, 0.95f, 0.8f), ContentLibrary::unlit));
    // Dots centred a quarter of the quad's width either side: on the tail lamps.
    lamps.child("TailGlow")
        .at(0, 0.3f, -hl - 0.06f)
        .scale(Vec3(hw * 0.72f * 4, 0.7f, 1))
        .mesh(PropMeshes::rearQuad(), tailGlowMaterial(lib));

    auto& traffic = car.add<trafficCar>();
    traffic.LaneChangeDelay = s.laneChangeDelay;
    traffic.CustomDelimiterInterval = 12;

    // Only flagged designs get the two lights and the component that drives them. It is given the
    // two child objects directly, so it does not depend on their names.
    if (s.indicators) {
        auto amber = lib.material("TrafficIndicator", Color(100 / 255.0f, 60 / 255.0f, 0.0f), ContentLibrary::unlit);
        ObjectBuilder left = car.child("LightLeft").at(-hw + 0.08f, 0.36f, -hl - 0.03f).mesh(indicatorMesh(), amber);
        ObjectBuilder right = car.child("LightRight").at(hw - 0.08f, 0.36f, -hl - 0.03f).mesh(indicatorMesh(), amber);
        auto& lights = car.add<LightChange>();
        lights.LightLeft = &left.object();
        lights.LightRight = &right.object();
        // Amber: red full, green pulsing, no blue; dim amber when idle.
        lights.Red_Activator = true;
        lights.Green_Activator = true;
        lights.Blue_Activator = false;
        lights.BaseRed = 195;
        lights.BaseGreen = 110;
        lights.BaseBlue = 0;
        lights.OscilationFrequency = 9;
        lights.GreenOscilator = 60;
        lights.BlueOscilator = 0;
        lights.PrimitiveRed = 150;
        lights.PrimitiveGreen = 110;
        lights.PrimitiveBlue = 50;
    }
    // The flag decides, not the shape: Armored is a Van and gets the correction, while the other
    // vans do not. The offsets are listed by level name.
    if (s.heavy) {
        auto& height = car.add<TrafficHeightCorrector>();
        height.CustomY = {{"Desert", 0.02f}, {"Desert_new", 0.02f}, {"Desert_Egypt", 0.02f}, {"Snow", 0.03f}};
    }
    // The shadow is larger than the car so that its edge shows around it: 1.568 by 2.73 under the
    // 0.98 by 2.1 SmallCar.
    car.add<eng::BlobShadow>().size = eng::Vec2(s.width * 1.6f, s.length * 1.3f);

    // The wheels, one object per axle, rolled by the car's own motion.
    const float r = wheelRadius(s);
    // A tyre is 0.13 wide, so with its centre 0.04 inside the body's side its outer face ends
    // 0.025 outside, just past the arches' 0.022.
    const auto wheels = axleMesh(r, hw - 0.04f);
    const std::vector<std::shared_ptr<eng::Material>> wheelLooks{
        lib.material("TrafficTyre", Color(0.05f, 0.05f, 0.055f)), lib.material("TrafficRim", Color(0.72f, 0.73f, 0.76f))};
    auto& spin = car.add<WheelSpin>();
    // Must be the radius the mesh was built with, since a wheel's turn for a given distance
    // depends on it. The axles are also placed at this height, so the tyres just touch the ground
    // at y 0.
    spin.radius = r;
    int n = 0;
    for (float z : axles(s))
        spin.wheels.emplace_back(
            &car.child("Axle" + std::to_string(n++)).at(0, r, z).mesh(wheels, wheelLooks).object());
}

}  // namespace

// Collected from the design table on the first call and then kept, so a new row there appears here
// and in the registered prefabs without further changes.
const std::vector<std::string>& TrafficCars::types() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& s : designs()) out.push_back(s.type);
        return out;
    }();
    return names;
}

// Each recipe holds its own copy of the design and a share in the library, so it can still run
// after this method has returned, and the library lives as long as the recipes do.
void TrafficCars::registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library) {
    for (const auto& s : designs())
        engine.resources().addPrefab(path(s.type), [s, library](eng::GameObject& root) { buildTraffic(root, s, *library); });
}

}  // namespace content
