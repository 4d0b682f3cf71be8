/*
 * Builds a small run scene for car tests. The constructor registers two object templates, one for
 * the car and one for its wheel set, and puts a paint material at the path of the catalogue's
 * current colour. After that build() creates the camera, indicator and sound objects, and spawn()
 * makes a car from its template. The catalogue's current vehicle must be chosen before a scene is
 * constructed, and the camera, indicator and sound members stay null until build() has run.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "run/CarController.h"
#include "run/CarTestSupport.h"
#include "run/wheelSetsScript.h"

namespace cartest {

// What a car template carries, for tests that let the car set itself up.
struct CarTemplate {
    std::string name = "TestCar";
    // When true, the wheel set gains one WheelsBack object besides its separate back wheels, and
    // the car's set-up uses it for both rear slots.
    bool combinedRearWheels = false;
    // These limits form one pair and the two rotation factors below form another. A pair left at
    // zero in both values gets defaults from the car's set-up; one non-zero value keeps both as
    // given.
    float maxBrakesRotation = 0, maxAccelerationRotation = 0;
    float rotationFactorZ = 0, rotationFactorY = 0;
    // False leaves the car's second left and right skid marks null.
    bool secondSkidPair = true;
};

// A run scene in miniature: main camera with the chase camera, accelerate
// indicator, sound controller, the car's wheel-set template and its template.
// The car is created from its template by spawn(), as the run controller does.
struct CarScene {
    eng::Engine& engine;
    CarTemplate carTemplate;
    eng::GameObject* camera = nullptr;
    AccelerationIndicator* indicator = nullptr;
    std::unique_ptr<SoundRig> sound;
    // The same object that is registered with the resources, so a test can tell by pointer whether
    // a body slot was repainted.
    std::shared_ptr<eng::Material> paint;

    CarScene(eng::Engine& e, CarTemplate t = {}) : engine(e), carTemplate(std::move(t)) {
        // The template builders keep their own copy of the description, so later changes to
        // carTemplate's limits don't reach them. A later change of its name would make spawn() ask
        // for a path that was not registered here.
        registerTemplates();
        // The current paint of the current car wears `paint`.
        SO_PlayerVehicles& catalogue = *SO_PlayerVehicles::Instance();
        // CurVehicleId and CurColorId must be valid indexes at this point. The path is read once,
        // so choosing another vehicle or colour later does not move the paint.
        const auto& colors = catalogue.ClsCars[static_cast<std::size_t>(catalogue.CurVehicleId)].SO_VehicleColors;
        paint = std::make_shared<eng::Material>("Paint");
        engine.resources().add<eng::Material>(colors->ClsColors[static_cast<std::size_t>(colors->CurColorId)]
                                                  .AssociatedMaterial.Path,
                                              paint);
    }

    // Builds the scene objects (call inside a scene builder or directly).
    void build() {
        camera = &engine.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<eng::Camera>();
        camera->addComponent<carCamera>();
        indicator = &engine.createObject("AccelerationIndicator").addComponent<AccelerationIndicator>();
        sound = std::make_unique<SoundRig>(engine);
    }

    CarController& spawn() {
        eng::GameObject* car = engine.instantiate("PlayerCars/" + carTemplate.name);
        return *car->getComponent<CarController>();
    }

    void registerTemplates() {
        const CarTemplate t = carTemplate;
        // The path holds the name twice: for "TestCar" it is "WheelSets/TestCar/TestCar_WS_1".
        engine.resources().addPrefab(
            "WheelSets/" + t.name + "/" + t.name + "_WS_1",
            [t](eng::GameObject& root) {
                eng::Engine& e = root.engine();
                root.transform().setLocalPosition(eng::Vec3(0, 0.3f, 0.1f));
                root.transform().setLocalScale(eng::Vec3(1.1f, 1.1f, 1.1f));
                auto& set = root.addComponent<wheelSetsScript>();
                set.RightFrontWheelParent = &e.createObject("RightFrontWheelParent", &root);
                set.LeftFrontWheelParent = &e.createObject("LeftFrontWheelParent", &root);
                set.RightFrontWheel = &e.createObject("RightFrontWheel", set.RightFrontWheelParent.get());
                set.LeftFrontWheel = &e.createObject("LeftFrontWheel", set.LeftFrontWheelParent.get());
                set.RightBackWheel = &e.createObject("RightBackWheel", &root);
                set.LeftBackWheel = &e.createObject("LeftBackWheel", &root);
                if (t.combinedRearWheels) set.WheelsBack = &e.createObject("WheelsBack", &root);
            },
            t.name + "_WS_1");
        engine.resources().addPrefab(
            "PlayerCars/" + t.name,
            [t](eng::GameObject& root) {
                eng::Engine& e = root.engine();
                root.setTag("Player");
                root.transform().setPosition(eng::Vec3(0, 1, 30));
                root.addComponent<eng::Rigidbody>().isKinematic = true;
                auto& car = root.addComponent<CarController>();
                eng::GameObject& carBody = e.createObject("carBody", &root);
                eng::GameObject& body = e.createObject("body", &carBody);
                // Slots 0 and 2 start with the car's name and slot 1 does not, so painting by name
                // has to change the outer two and leave the glass alone.
                body.addComponent<eng::MeshRenderer>(std::vector<std::shared_ptr<eng::Material>>{
                    std::make_shared<eng::Material>(t.name + "_Paint"), std::make_shared<eng::Material>("Glass"),
                    std::make_shared<eng::Material>(t.name + "_Paint_Roof")});
                car.carBody = &carBody;
                eng::GameObject& flame = e.createObject("Exhaust", &root);
                car.particleParent = &flame;
                const char* skidNames[4] = {"LeftSkid", "RightSkid", "LeftSkid2", "RightSkid2"};
                // All four start null, so with a single skid pair entries 2 and 3 can still be
                // assigned to the car below.
                eng::GameObject* skid[4] = {};
                for (int i = 0; i < (t.secondSkidPair ? 4 : 2); ++i) {
                    skid[i] = &e.createObject(skidNames[i], &root);
                    skid[i]->addComponent<eng::TrailRenderer>();
                }
                car.leftSkidMark = skid[0];
                car.rightSkidMark = skid[1];
                car.leftSkidMark2 = skid[2];
                car.rightSkidMark2 = skid[3];
                car.turnSpeed = 10;
                car.maxBrakesRotation = t.maxBrakesRotation;
                car.maxAccelerationRotation = t.maxAccelerationRotation;
                car.rotationFactorZ = t.rotationFactorZ;
                car.rotationFactorY = t.rotationFactorY;
            },
            t.name);
    }
};

}  // namespace cartest
