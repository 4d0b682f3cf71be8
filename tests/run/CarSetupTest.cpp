/*
 * Checks what a car does to itself when it is created and when its first frame runs: links to
 * camera and settings, start values, wheels, gears, paint and scale. Each test builds a scene with
 * make(), changes the catalogue, preferences or car statics, then spawns a car and reads the
 * result. The catalogue and the car statics outlive a single test, so the fixture resets the
 * statics before and after each one. Inputs to the set-up must be written before the frame that
 * runs it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/TrailRenderer.h"
#include "run/CarSceneSupport.h"

using cartest::CarScene;
using cartest::CarTemplate;

namespace {

struct CarSetup : ::testing::Test {
    eng::Engine engine;
    std::unique_ptr<CarScene> scene;

    void SetUp() override {
        cartest::resetCarStatics();
        // The vehicle is chosen first because setSpeedLevel() writes to the record of the current
        // one, and CarScene later reads the same index.
        SO_PlayerVehicles::Instance()->CurVehicleId = 0;
        setSpeedLevel(25);
    }
    void TearDown() override { cartest::resetCarStatics(); }

    // Returns a reference into the shared catalogue, so a value written through it is the one the
    // car's set-up finds.
    SO_PlayerVehicles::ClassCars& record() {
        SO_PlayerVehicles& c = *SO_PlayerVehicles::Instance();
        return c.ClsCars[static_cast<std::size_t>(c.CurVehicleId)];
    }
    void setSpeedLevel(int level) { record().CurSpeed = level; }
    // May run again within a test, as the level test does; the new scene then replaces the old one
    // and registers its templates anew.
    void make(CarTemplate t = {}) {
        scene = std::make_unique<CarScene>(engine, std::move(t));
        scene->build();
    }
    // Creates the car and runs its set-up (a frame of no time: no fixed step).
    CarController& spawnAndSetUp() {
        CarController& car = scene->spawn();
        // Without this frame only the activation part has run, and values such as speed, wheels
        // and paint are not ready to be checked.
        engine.frame(0);
        return car;
    }
};

TEST_F(CarSetup, ActivationClearsTheAcceleratorAndTiesTheCarToCameraAndSettings) {
    make();
    // The accelerator flags and the speed factor start at values a fresh car must not keep, so the
    // checks below can't pass by luck.
    scene->indicator->isAccelerationPressed = true;
    AccelerationIndicator::isAccelerating = true;
    CarController::isDoubleSpeed = 1.7f;
    SO_MainManager::Instance()->ControlType = ControlTypes::Steering;

    CarController& car = scene->spawn();  // active at once: set-up waits for the first frame
    EXPECT_FALSE(AccelerationIndicator::isAccelerating);
    EXPECT_FALSE(scene->indicator->isAccelerationPressed);
    EXPECT_EQ(CarController::isDoubleSpeed, 0.5f);
    EXPECT_EQ(car.thisTrans.get(), &car.gameObject());
    EXPECT_EQ(car.mainCamera.get(), scene->camera);
    EXPECT_EQ(car.camScript.get(), scene->camera->getComponent<carCamera>());
    EXPECT_EQ(scene->camera->getComponent<carCamera>()->targetTrans.get(), &car.gameObject());
    // The car took Steering from the settings while it was being activated, before any frame.
    EXPECT_EQ(car.ControlType, ControlTypes::Steering);

    // A steering change in the run reaches the car at once.
    SO_MainManager::Instance()->FncChangeControls(ControlTypes::Buttons);
    EXPECT_EQ(car.ControlType, ControlTypes::Buttons);
    // Once the car is gone the settings tell nobody (and nothing breaks).
    engine.destroyImmediate(car.gameObject());
    SO_MainManager::Instance()->FncChangeControls(ControlTypes::Accelerometer);
    EXPECT_EQ(SO_MainManager::Instance()->ControlType, ControlTypes::Accelerometer);
}

TEST_F(CarSetup, SetsItselfUpFromItsNameTheCatalogueAndTheLevel) {
    make();
    // Start x and height come from these statics, while z stays at the template's 30. The
    // template's own x of 0 and height of 1 must be overwritten.
    CarController::xStart = 271.5f;
    CarController::yStart = 0.35f;
    record().CurHandling = 33;
    record().CurBraking = 44;
    // Leftovers of an earlier run, which the set-up has to clear.
    CarController::overtakesCounter = 4;
    CarController::hasCrashed = true;
    // Switched off here so that the later check proves the set-up turns the engine sound on.
    scene->sound->engineLoop.setEnabled(false);

    CarController& car = spawnAndSetUp();
    eng::GameObject& self = car.gameObject();
    EXPECT_EQ(self.name(), "TestCar(Clone)");
    // The car's name is the object's name without the seven characters of "(Clone)".
    EXPECT_EQ(CarController::carName, "TestCar");

    // On the start line, at the level's start x and height.
    EXPECT_EQ(self.transform().position(), eng::Vec3(271.5f, 0.35f, 30));
    EXPECT_EQ(CarController::distanceToZeroOnZ, 30.0f);
    EXPECT_EQ(CarController::thisPosition, eng::Vec3(271.5f, 0.35f, 30));

    // The three factors are the catalogue's speed, handling and braking levels taken over
    // unchanged: 25, 33 and 44.
    EXPECT_EQ(CarController::accelerationFactor, 25.0f);
    EXPECT_EQ(car.handlingFactor, 33.0f);
    EXPECT_EQ(car.brakesFactor, 44.0f);
    // Level 25 gives 70 + 1.4 * 25 = 105.
    EXPECT_FLOAT_EQ(CarController::maxSpeed, 105.0f);
    EXPECT_EQ(car.maxGear, 3.0f);
    EXPECT_EQ(CarController::RPM, 1800.0f);
    EXPECT_EQ(car.wheelSpeed, 650.0f);
    EXPECT_EQ(car.carSpeed, 2.0f);
    EXPECT_EQ(CarController::actualSpeed, 2.0f);
    EXPECT_EQ(CarController::overtakesCounter, 0);
    EXPECT_EQ(CarController::overtakesScoreBonus, 100.0f);
    EXPECT_FALSE(CarController::hasCrashed);
    EXPECT_TRUE(scene->sound->engineLoop.enabled());

    // Template defaults for the pitch and lean limits.
    EXPECT_EQ(car.maxBrakesRotation, 2.6f);
    EXPECT_EQ(car.maxAccelerationRotation, 2.0f);
    EXPECT_EQ(car.rotationFactorZ, 0.65f);
    EXPECT_EQ(car.rotationFactorY, 0.8f);

    // Flame and both skid pairs hidden; the trails taken.
    EXPECT_FALSE(car.particleParent->activeSelf());
    for (auto* mark : {&car.leftSkidMark, &car.rightSkidMark, &car.leftSkidMark2, &car.rightSkidMark2})
        EXPECT_FALSE((*mark)->activeSelf());
    EXPECT_EQ(car.leftSkidMarkTrail.get(), car.leftSkidMark->getComponent<eng::TrailRenderer>());
    EXPECT_EQ(car.rightSkidMarkTrail2.get(), car.rightSkidMark2->getComponent<eng::TrailRenderer>());

    // Not the city: full size.
    EXPECT_EQ(self.transform().localScale(), eng::Vec3(1, 1, 1));
}

TEST_F(CarSetup, FitsItsWheelSetAtTheTemplateOffsets) {
    make();
    CarController& car = spawnAndSetUp();
    eng::GameObject* wheels = car.selectedCarWheels.get();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->name(), "TestCar_WS_1(Clone)");
    EXPECT_EQ(wheels->parent(), &car.gameObject());
    // Offset and scale are the wheel template's own local values; attaching the set to a car that
    // stands at z 30 must not change them.
    EXPECT_EQ(wheels->transform().localPosition(), eng::Vec3(0, 0.3f, 0.1f));
    EXPECT_EQ(wheels->transform().localScale(), eng::Vec3(1.1f, 1.1f, 1.1f));
    const auto* set = wheels->getComponent<wheelSetsScript>();
    // Slot order is right front, left front, right back, left back.
    EXPECT_EQ(car.wheelObjs[0], set->RightFrontWheel);
    EXPECT_EQ(car.wheelObjs[1], set->LeftFrontWheel);
    EXPECT_EQ(car.wheelObjs[2], set->RightBackWheel);
    EXPECT_EQ(car.wheelObjs[3], set->LeftBackWheel);
    // The front pair holds the parents of the wheels, not the wheels themselves.
    EXPECT_EQ(car.frontWheels[0], set->RightFrontWheelParent);
    EXPECT_EQ(car.frontWheels[1], set->LeftFrontWheelParent);
}

TEST_F(CarSetup, CombinedRearWheelsFillBothRearSlots) {
    CarTemplate t;
    t.combinedRearWheels = true;
    make(t);
    CarController& car = spawnAndSetUp();
    const auto* set = car.selectedCarWheels->getComponent<wheelSetsScript>();
    // The template still has separate back wheels here, so this shows that WheelsBack takes
    // precedence over them.
    EXPECT_EQ(car.wheelObjs[2], set->WheelsBack);
    EXPECT_EQ(car.wheelObjs[3], set->WheelsBack);
}

struct LevelCase {
    int level;
    float maxSpeed;
    float gears;
    float rpm;
};

// The levels sit on both sides of each gear change: 45 is the last with three gears, 46 the first
// with four, 80 the last with four and 81 the first with five. Top speed rises by 1.4 per level
// across these steps, so level 46 gives 70 + 64.4 = 134.4.
TEST_F(CarSetup, SpeedLevelGivesTopSpeedGearCountAndRevsFloor) {
    make();
    for (const LevelCase& k : std::vector<LevelCase>{
             {25, 105, 3, 1800}, {45, 133, 3, 1800}, {46, 134.4f, 4, 2000},
             {80, 182, 4, 2000}, {81, 183.4f, 5, 2100}, {100, 210, 5, 2100}}) {
        SCOPED_TRACE(k.level);
        // The scene is built once; the level is read anew by each car's set-up, so it must be
        // changed before the spawn.
        setSpeedLevel(k.level);
        CarController& car = spawnAndSetUp();
        EXPECT_FLOAT_EQ(CarController::maxSpeed, k.maxSpeed);
        EXPECT_EQ(car.maxGear, k.gears);
        EXPECT_EQ(CarController::RPM, k.rpm);
        // Removes this car before the next case spawns its own.
        engine.destroyImmediate(car.gameObject());
    }
}

TEST_F(CarSetup, TemplatePitchAndLeanValuesStayUnlessBothOfAPairAreZero) {
    CarTemplate t;
    t.maxBrakesRotation = 3.5f;  // acceleration limit 0: both kept
    t.rotationFactorY = 0.5f;    // roll factor 0: both kept
    make(t);
    CarController& car = spawnAndSetUp();
    EXPECT_EQ(car.maxBrakesRotation, 3.5f);
    // Zero is kept as a real value here, because its partner is not zero.
    EXPECT_EQ(car.maxAccelerationRotation, 0.0f);
    EXPECT_EQ(car.rotationFactorZ, 0.0f);
    EXPECT_EQ(car.rotationFactorY, 0.5f);
}

TEST_F(CarSetup, PaintsTheBodySlotsNamedAfterTheCarUnlessThePaintKeyIsTwoSpaces) {
    make();
    engine.prefs().setString("Car0Color", "Red");
    CarController& car = spawnAndSetUp();
    // The set-up writes the stored colour value to the log.
    EXPECT_TRUE(engine.log().contains("Red"));
    auto* renderer = car.carBody->transform().find("body")->gameObject().getComponent<eng::MeshRenderer>();
    const auto& slots = renderer->sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    // Compares pointers, so the slot must hold the registered material itself and not a copy with
    // the same name.
    EXPECT_EQ(slots[0], scene->paint);
    EXPECT_EQ(slots[1]->name, "Glass");
    EXPECT_EQ(slots[2], scene->paint);
    engine.destroyImmediate(car.gameObject());

    // Changed after the first car is gone and before the second is set up, since the key is read
    // during set-up.
    engine.prefs().setString("Car0Color", "  ");
    CarController& plain = spawnAndSetUp();
    auto* plainRenderer = plain.carBody->transform().find("body")->gameObject().getComponent<eng::MeshRenderer>();
    EXPECT_EQ(plainRenderer->sharedMaterials()[0]->name, "TestCar_Paint");
    EXPECT_EQ(plainRenderer->sharedMaterials()[2]->name, "TestCar_Paint_Roof");
}

TEST_F(CarSetup, ApplySelectedMaterialToBodyUsesTheCataloguesTemplateName) {
    make();
    // Keeps the set-up from painting, so any change below comes from the direct calls.
    engine.prefs().setString("Car0Color", "  ");
    CarController& car = spawnAndSetUp();
    auto* renderer = car.carBody->transform().find("body")->gameObject().getComponent<eng::MeshRenderer>();
    // The catalogue's first car is not "TestCar": nothing of this body matches.
    car.ApplySelectedMaterialToBody();
    EXPECT_EQ(renderer->sharedMaterials()[0]->name, "TestCar_Paint");
    // Leaves one slot whose name begins with the catalogue's name for the car, the text this
    // method matches, instead of the spawned object's name.
    renderer->setMaterials({std::make_shared<eng::Material>(record().PlayerCar.Name + "_Body")});
    car.ApplySelectedMaterialToBody();
    // The paint key still holds two spaces, so a direct call paints regardless of it.
    EXPECT_EQ(renderer->sharedMaterials()[0], scene->paint);
}

TEST_F(CarSetup, CityCarsAreScaledTo90Percent) {
    for (const char* level : {"City", "highway"}) {
        // make() runs while the level loads, so its objects are created as part of that level and
        // `scene` is ready for the spawn that follows.
        engine.scenes().add(level, [this](eng::Engine&) { make(); });
    }
    for (const char* level : {"City", "highway"}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(engine.loadSceneNow(level));
        CarController& car = spawnAndSetUp();
        // Turned into a string because comparing two char pointers would compare addresses, not
        // text.
        const float s = std::string(level) == "City" ? 0.9f : 1.0f;
        EXPECT_EQ(car.gameObject().transform().localScale(), eng::Vec3(s, s, s));
    }
}

TEST_F(CarSetup, ANameShorterThanTheCopySuffixIsKeptWhole) {
    make();
    // Made by hand instead of from a template, so the name has no "(Clone)" at its end. With three
    // characters it is shorter than the seven that would be cut off.
    eng::GameObject& object = engine.createObject("Van");
    object.addComponent<eng::Rigidbody>();
    object.addComponent<CarController>();
    engine.frame(0);
    EXPECT_EQ(CarController::carName, "Van");
}

}  // namespace
