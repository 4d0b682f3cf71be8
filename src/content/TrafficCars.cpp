#include "content/TrafficCars.h"

#include <vector>

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "run/HeadLight.h"
#include "run/LightChange.h"
#include "run/TrafficHeightCorrector.h"
#include "run/trafficCar.h"
#include "platform/render/BlobShadow.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

enum class Shape { Car, Pickup, Van, Bus, BoxTruck, Semi };

struct TrafficDesign {
    std::string type;
    Shape shape;
    float length, width, height;
    Color body, accent;
    float laneChangeDelay;
    bool indicators;     // carries LightChange with two indicator lights
    bool heavy;          // rides a little higher on sand and snow
};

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

// Wheels as plain dark cylinders at the given axle positions.
void wheels(MeshBuilder& b, float width, float radius, const std::vector<float>& axles) {
    b.slot(2);
    for (float z : axles)
        for (float side : {-1.0f, 1.0f})
            b.cylinder(Vec3(side * (width * 0.5f - 0.06f), radius, z), radius, 0.13f, Axis::X, 10);
}

// Slots: 0 body, 1 glass, 2 dark trim and tyres, 3 accent, 4 rear lamps.
std::shared_ptr<eng::Mesh> shape(const TrafficDesign& s) {
    return ContentLibrary::mesh("Traffic/" + s.type, [&] {
        MeshBuilder b(s.type + "_Mesh");
        const float hl = s.length * 0.5f, hw = s.width * 0.5f, h = s.height, c = 0.1f;
        switch (s.shape) {
        case Shape::Car:
        case Shape::Pickup: {
            const float top = h * 0.6f;
            b.slot(0).prism({{-hl, c}, {hl, c}, {hl, c + 0.13f}, {hl - 0.45f, top}, {-hl + 0.1f, top}, {-hl, top - 0.08f}},
                            Axis::X, -hw, hw);
            const float cabinBack = s.shape == Shape::Pickup ? -0.05f : -hl + 0.45f;
            const float cabinFront = s.shape == Shape::Pickup ? hl - 0.55f : hl - 0.7f;
            b.slot(1).prism({{cabinBack, top}, {cabinFront, top}, {cabinFront - 0.25f, h}, {cabinBack + 0.15f, h}},
                            Axis::X, -hw * 0.88f, hw * 0.88f);
            b.slot(0).box(Vec3(0, h + 0.012f, (cabinBack + 0.15f + cabinFront - 0.25f) * 0.5f),
                          Vec3(s.width * 0.86f, 0.025f, cabinFront - cabinBack - 0.4f));
            if (s.shape == Shape::Pickup) {
                const float mid = (cabinBack - 0.03f + -hl) * 0.5f, len = cabinBack - 0.03f + hl;
                b.slot(0).box(Vec3(hw - 0.03f, top + 0.08f, mid), Vec3(0.06f, 0.16f, len));
                b.slot(0).box(Vec3(-hw + 0.03f, top + 0.08f, mid), Vec3(0.06f, 0.16f, len));
                b.slot(0).box(Vec3(0, top + 0.08f, -hl + 0.03f), Vec3(s.width - 0.12f, 0.16f, 0.06f));
            }
            if (s.type == "Police-Car") {
                b.slot(3).box(Vec3(0, h + 0.05f, -0.1f), Vec3(s.width * 0.6f, 0.06f, 0.14f));  // light bar
                b.slot(3).box(Vec3(hw + 0.002f, top * 0.7f, 0), Vec3(0.004f, 0.12f, s.length * 0.55f));
                b.slot(3).box(Vec3(-hw - 0.002f, top * 0.7f, 0), Vec3(0.004f, 0.12f, s.length * 0.55f));
            }
            wheels(b, s.width, 0.19f, {hl - 0.55f, -hl + 0.5f});
            break;
        }
        case Shape::Van: {
            b.slot(0).prism({{-hl, c}, {hl, c}, {hl, c + 0.45f}, {hl - 0.35f, h}, {-hl, h}}, Axis::X, -hw, hw);
            b.slot(1).quad(Vec3(-hw * 0.85f, c + 0.62f, hl - 0.08f), Vec3(hw * 0.85f, c + 0.62f, hl - 0.08f),
                           Vec3(hw * 0.85f, h - 0.08f, hl - 0.33f), Vec3(-hw * 0.85f, h - 0.08f, hl - 0.33f),
                           Vec3(0, 0.6f, 1));
            b.slot(3).box(Vec3(0, h * 0.5f, 0), Vec3(s.width + 0.01f, 0.14f, s.length * 0.7f));  // side stripe
            if (s.type == "IceCreamtruck") {
                b.slot(3).taper(Vec3(0, h, -0.4f), 0.02f, 0.16f, 0.35f, 8);  // cone
                b.slot(0).taper(Vec3(0, h + 0.35f, -0.4f), 0.17f, 0.02f, 0.18f, 8);  // scoop
            }
            if (s.type == "Ambulance") b.slot(3).box(Vec3(0, h + 0.04f, hl - 0.6f), Vec3(s.width * 0.55f, 0.06f, 0.12f));
            wheels(b, s.width, 0.22f, {hl - 0.6f, -hl + 0.6f});
            break;
        }
        case Shape::Bus: {
            b.slot(0).box(Vec3(0, (h + c) * 0.5f, 0), Vec3(s.width, h - c, s.length));
            b.slot(1).box(Vec3(0, h * 0.7f, -0.1f), Vec3(s.width + 0.01f, h * 0.28f, s.length * 0.85f));  // windows
            b.slot(1).box(Vec3(0, h * 0.62f, hl + 0.005f), Vec3(s.width * 0.9f, h * 0.45f, 0.01f));        // windscreen
            b.slot(3).box(Vec3(0, h * 0.4f, 0), Vec3(s.width + 0.012f, 0.06f, s.length * 0.98f));
            wheels(b, s.width, 0.24f, {hl - 0.9f, -hl + 1.1f});
            break;
        }
        case Shape::BoxTruck: {
            const float cab = 1.3f;
            b.slot(3).prism({{hl - cab, c}, {hl, c}, {hl, h * 0.7f}, {hl - 0.25f, h * 0.8f}, {hl - cab, h * 0.8f}},
                            Axis::X, -hw, hw);
            b.slot(1).box(Vec3(0, h * 0.6f, hl - 0.03f), Vec3(s.width * 0.85f, h * 0.22f, 0.08f));
            b.slot(0).box(Vec3(0, (h + 0.25f) * 0.5f, -cab * 0.5f), Vec3(s.width, h - 0.25f, s.length - cab - 0.06f));
            wheels(b, s.width, 0.24f, {hl - 0.7f, -hl + 0.8f, -hl + 1.4f});
            break;
        }
        case Shape::Semi: {
            const float cab = 1.5f;
            b.slot(0).prism({{hl - cab, c}, {hl, c}, {hl, h * 0.65f}, {hl - 0.3f, h * 0.78f}, {hl - cab, h * 0.78f}},
                            Axis::X, -hw, hw);
            b.slot(1).box(Vec3(0, h * 0.58f, hl - 0.04f), Vec3(s.width * 0.85f, h * 0.2f, 0.09f));
            b.slot(2).box(Vec3(0, 0.3f, hl - cab - 0.2f), Vec3(0.3f, 0.15f, 0.5f));  // coupling
            b.slot(3).box(Vec3(0, (h + 0.32f) * 0.5f + 0.05f, -cab * 0.5f - 0.2f),
                          Vec3(s.width, h - 0.22f, s.length - cab - 0.4f));  // trailer
            wheels(b, s.width, 0.24f, {hl - 0.55f, hl - cab - 0.1f, -hl + 0.7f, -hl + 1.25f});
            break;
        }
        }
        b.slot(2).box(Vec3(0, c + 0.05f, hl + 0.02f), Vec3(s.width * 0.98f, 0.08f, 0.05f));
        b.slot(2).box(Vec3(0, c + 0.05f, -hl - 0.02f), Vec3(s.width * 0.98f, 0.08f, 0.05f));
        for (float side : {-1.0f, 1.0f})
            b.slot(4).box(Vec3(side * hw * 0.72f, c + 0.2f, -hl - 0.03f), Vec3(0.14f, 0.07f, 0.02f));
        return b.build();
    });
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

void buildTraffic(eng::GameObject& root, const TrafficDesign& s, ContentLibrary& lib) {
    ObjectBuilder car(root);
    car.tag("trafficCar");
    car.mesh(shape(s), {lib.material(s.type + "_Paint", s.body),
                        lib.material("TrafficGlass", Color(0.15f, 0.2f, 0.26f)),
                        lib.material("TrafficTrim", Color(0.06f, 0.06f, 0.07f)),
                        lib.material(s.type + "_Accent", s.accent),
                        lib.material("TrafficTailLamp", Color(0.8f, 0.05f, 0.05f))});
    auto& body = car.add<eng::Rigidbody>();
    body.isKinematic = true;  // moved by its own code; the body only reports contacts
    body.useGravity = false;
    body.constraints = eng::Rigidbody::FreezeAll;
    car.add<eng::BoxCollider>(Vec3(0, (s.height + 0.1f) * 0.5f, 0), Vec3(s.width, s.height - 0.1f, s.length));

    const float hl = s.length * 0.5f, hw = s.width * 0.5f;
    // Head lamps glow only on the night level.
    ObjectBuilder lamps = car.child("HeadLamps");
    lamps.add<HeadLight>();
    for (float side : {-1.0f, 1.0f})
        lamps.child(side < 0 ? "LampLeft" : "LampRight")
            .at(side * hw * 0.7f, 0.28f, hl + 0.03f)
            .mesh(headLampMesh(), lib.material("TrafficHeadLamp", Color(1.0f, 0.95f, 0.8f), ContentLibrary::unlit));

    auto& traffic = car.add<trafficCar>();
    traffic.LaneChangeDelay = s.laneChangeDelay;
    traffic.CustomDelimiterInterval = 12;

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
    if (s.heavy) {
        auto& height = car.add<TrafficHeightCorrector>();
        height.CustomY = {{"Desert", 0.02f}, {"Desert_new", 0.02f}, {"Desert_Egypt", 0.02f}, {"Snow", 0.03f}};
    }
    car.add<eng::BlobShadow>().size = eng::Vec2(s.width * 1.6f, s.length * 1.3f);
}

}  // namespace

const std::vector<std::string>& TrafficCars::types() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& s : designs()) out.push_back(s.type);
        return out;
    }();
    return names;
}

void TrafficCars::registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library) {
    for (const auto& s : designs())
        engine.resources().addPrefab(path(s.type), [s, library](eng::GameObject& root) { buildTraffic(root, s, *library); });
}

}  // namespace content
