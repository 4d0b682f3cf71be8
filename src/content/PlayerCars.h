#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace eng {
class Engine;
class GameObject;
}

namespace content {

class ContentLibrary;
struct Catalogue;

// Shape and handling of one player car (metres; the world is built at a bit
// over half scale, so a car is about 2.5 m long on lanes about 1.56 m apart).
struct CarDesign {
    std::string name;
    float length = 2.5f, width = 1.05f;
    float clearance = 0.1f;    // underside above the road
    float bodyTop = 0.45f;     // top of the lower body
    float nose = 0.45f;        // length of the sloping bonnet
    float cabinLength = 1.2f, cabinHeight = 0.3f, cabinZ = -0.1f;
    float windscreenSlope = 0.3f, rearSlope = 0.25f;
    float wheelRadius = 0.2f, wheelWidth = 0.14f;
    float wheelbase = 1.5f, track = 0.88f;
    float turnSpeed = 14.0f;
    bool spoiler = false;
    bool pickupBed = false;
    bool frontSkidPair = false;   // also leaves marks with the front wheels
    eng::Color paint{0.8f, 0.1f, 0.1f, 1};
    // Pitch and lean; all 0 leaves the car's own defaults.
    float maxBrakesRotation = 0, maxAccelerationRotation = 0, rotationFactorZ = 0, rotationFactorY = 0;
};

// The player car templates ("PlayerCars/<car>") and their wheel sets
// ("WheelSets/<car>/<car>_WS_<k>" for the run, the same sets under
// "CarWheelsMenu/" for the showroom), plus each car's paint materials.
class PlayerCars {
public:
    // The shape of a catalogue car; a generic sedan for a name it does not know.
    static CarDesign design(const std::string& name);
    // A design of that name exists (design() gives a plain one otherwise).
    static bool hasDesign(const std::string& name);

    // A car's body as the showroom shows it: "Body/body" with the paint slot
    // first (material "<car>_Body"), no physics, no wheels.
    static void buildShowroomModel(eng::GameObject& root, const std::string& carName, const eng::Color& paint,
                                   ContentLibrary& lib);

    static void registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library,
                                  const Catalogue& catalogue);
};

}  // namespace content
