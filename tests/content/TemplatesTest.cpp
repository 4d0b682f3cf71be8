/*
 * Builds the game's templates in a live engine and compares their tags, components, references and
 * sizes with what the run scripts depend on. Apart from the closing test, each one loads the main
 * menu first, then instantiates templates by path or prefab and inspects the objects. Where a
 * check concerns work done at start, such as fitting wheels or deriving a gap from a name, a frame
 * has to run between instantiation and check; the others look at the template as built. The
 * closing test works on the data files instead, and runs a second engine on an altered copy of
 * them.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "content/Catalogue.h"
#include "content/RunTemplates.h"
#include "content/TrafficCars.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "content/ObjectBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "run/LightChange.h"
#include "run/WheelSpin.h"
#include "run/trafficCar.h"
#include "run/wheelSetsScript.h"
#include "support/TempDir.h"

namespace {

using ContentTemplates = ContentTest;

// An empty or dead reference gives false before it is followed, so callers can assert on this and
// then dereference the part.
bool inside(const eng::Ref<eng::GameObject>& part, const eng::GameObject& root) {
    return part && part->transform().isChildOf(root.transform());
}

}  // namespace

// Every catalogue car: its template is a tagged, driveable body with the
// set-up references in place, and at start it fits wheel set 1 from its own
// wheel-set template.
TEST_F(ContentTemplates, EveryCatalogueCarBuildsAndFitsItsWheelSet) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->ClsCars.size(), 14u);
    for (std::size_t i = 0; i < catalogue->ClsCars.size(); ++i) {
        const auto& record = catalogue->ClsCars[i];
        SCOPED_TRACE(record.PlayerCar.Name);
        // The current vehicle is chosen before the car exists, so whatever consults the catalogue
        // during set-up finds the same record as the template being built.
        catalogue->CurVehicleId = static_cast<int>(i);
        eng::PrefabRef prefab = record.PlayerCar.Get();
        ASSERT_TRUE(prefab);
        eng::GameObject* car = engine.instantiate(prefab);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), record.PlayerCar.Name + "(Clone)");
        EXPECT_EQ(car->tag(), "Player");
        ASSERT_NE(car->getComponent<eng::Rigidbody>(), nullptr);
        EXPECT_NE(car->getComponent<eng::BoxCollider>(), nullptr);
        auto* cc = car->getComponent<CarController>();
        ASSERT_NE(cc, nullptr);
        EXPECT_GT(cc->turnSpeed, 0);
        EXPECT_TRUE(inside(cc->carBody, *car));
        // Asserted rather than expected, because the next two lines follow both references.
        ASSERT_TRUE(inside(cc->leftSkidMark, *car) && inside(cc->rightSkidMark, *car));
        EXPECT_NE(cc->leftSkidMark->getComponent<eng::TrailRenderer>(), nullptr);
        EXPECT_NE(cc->rightSkidMark->getComponent<eng::TrailRenderer>(), nullptr);
        ASSERT_TRUE(inside(cc->particleParent, *car));
        EXPECT_NE(cc->particleParent->getComponent<eng::ParticleEmitter>(), nullptr);
        // The painted body: a grandchild "body" whose paint slot carries the car's name.
        eng::Transform* body = cc->carBody->transform().find("body");
        ASSERT_NE(body, nullptr);
        auto* shell = body->gameObject().getComponent<eng::MeshRenderer>();
        ASSERT_NE(shell, nullptr);
        ASSERT_GE(shell->materialCount(), 1u);
        // Before set-up the slot only has to hold a material whose name contains the car's name
        // and an underscore. The exact material is checked after the frame below.
        EXPECT_NE(shell->sharedMaterials()[0]->name.find(record.PlayerCar.Name + "_"), std::string::npos);

        // A frame of zero length runs the pending starts without moving time on. The checks above
        // see the template as built; the wheel set and the paint checked below exist only after
        // this call.
        engine.frame(0);  // set-up
        ASSERT_TRUE(cc->selectedCarWheels);
        EXPECT_EQ(cc->selectedCarWheels->parent(), car);
        // The set is itself an instance, so it carries the clone suffix: a car named X must hold
        // X_WS_1(Clone) directly beneath it.
        EXPECT_EQ(cc->selectedCarWheels->name(), record.PlayerCar.Name + "_WS_1(Clone)");
        for (const auto& w : cc->wheelObjs) EXPECT_TRUE(inside(w, *cc->selectedCarWheels));
        for (const auto& w : cc->frontWheels) EXPECT_TRUE(inside(w, *cc->selectedCarWheels));
        // The catalogue's paint went on.
        const auto& colors = record.SO_VehicleColors->ClsColors;
        ASSERT_FALSE(colors.empty());
        // The same renderer slot as before the frame is read again; it must now equal the material
        // of the first colour the record lists.
        EXPECT_EQ(shell->sharedMaterials()[0], colors[0].AssociatedMaterial.Get());
        // Removed at once, so that the cars of earlier passes do not gather in the scene under the
        // same tag while later ones are set up.
        engine.destroyImmediate(*car);
    }
    // Read after the loop and outside its trace, so an error reported in one of the passes fails
    // here without the car's name attached.
    EXPECT_EQ(errors(), "");
}

// The six wheel sets of every car name all seven parts, inside the set.
TEST_F(ContentTemplates, EveryWheelSetNamesItsSevenParts) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    for (const auto& name : content::Catalogue::builtInNames())
        for (int k = 1; k <= 6; ++k) {
            // Set numbers run from 1 to 6, not from 0. The path serves both as the trace and as
            // the key to instantiate, so a failure shows exactly which template was asked for.
            const std::string path = content::Catalogue::wheelSetPath(name, k);
            SCOPED_TRACE(path);
            eng::GameObject* set = engine.instantiate(path);
            ASSERT_NE(set, nullptr);
            auto* parts = set->getComponent<wheelSetsScript>();
            ASSERT_NE(parts, nullptr);
            // The list holds pointers to the fields, which lets one loop check them all; each is
            // dereferenced once to reach the reference itself.
            for (const auto* part : {&parts->LeftFrontWheel, &parts->LeftFrontWheelParent, &parts->RightFrontWheel,
                                     &parts->RightFrontWheelParent, &parts->LeftBackWheel, &parts->RightBackWheel,
                                     &parts->WheelsBack})
                EXPECT_TRUE(inside(*part, *set));
            // A front wheel has to hang below its own parent object, because only then does
            // turning the parent carry the wheel with it.
            EXPECT_TRUE(parts->LeftFrontWheel->transform().isChildOf(parts->LeftFrontWheelParent->transform()));
            EXPECT_TRUE(parts->RightFrontWheel->transform().isChildOf(parts->RightFrontWheelParent->transform()));
            EXPECT_NE(parts->LeftFrontWheel->getComponent<eng::MeshRenderer>(), nullptr);
            engine.destroyImmediate(*set);
        }
    EXPECT_EQ(errors(), "");
}

// The traffic templates: tagged bodies that only report contacts, named so
// that the traffic recognises their type.
TEST_F(ContentTemplates, TrafficCarriesTagNamesAndBodies) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    // The free length the traffic derives from each name (a later fragment wins).
    const std::map<std::string, float> interval{
        {"TrailerAttach", 15}, {"SmallCar", 12},      {"SchoolBus", 15},    {"Police-Car", 11},
        {"Pickup", 11.5f},     {"IceCreamtruck", 12}, {"DeliveryVan", 12},  {"DeliverySemi", 12.5f},
        {"Bus", 15},           {"Armored", 11},       {"Ambulance", 12}};
    // Together with the lookup by at() further down, this ties the two lists to each other: a
    // surplus row fails here, and a type without a row throws there.
    ASSERT_EQ(content::TrafficCars::types().size(), interval.size());
    // The cars are collected first and their intervals compared later, since the value is there to
    // read only once a frame has run the starts.
    std::vector<std::pair<std::string, trafficCar*>> created;
    for (const auto& type : content::TrafficCars::types()) {
        SCOPED_TRACE(type);
        eng::PrefabRef prefab = engine.resources().prefab(content::TrafficCars::path(type));
        ASSERT_TRUE(prefab);
        EXPECT_EQ(prefab->name, type);
        // The list grows at the end of each pass, so the cars stand at z = 100, 200, 300 and so
        // on, far enough apart that their colliders do not meet.
        eng::GameObject* car = engine.instantiate(prefab, eng::Vec3(0, 0, 100.0f * static_cast<float>(created.size() + 1)),
                                                  eng::Quat(1, 0, 0, 0));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->tag(), "trafficCar");
        auto* body = car->getComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_TRUE(body->isFrozen(eng::Rigidbody::FreezeAll));
        EXPECT_NE(car->getComponent<eng::BoxCollider>(), nullptr);
        EXPECT_NE(car->getComponent<eng::MeshRenderer>(), nullptr);
        auto* traffic = car->getComponent<trafficCar>();
        ASSERT_NE(traffic, nullptr);
        EXPECT_GT(traffic->LaneChangeDelay, 0);
        // Lights are optional: a type without the component passes, but one that has it must name
        // both lights within its own hierarchy.
        if (auto* lights = car->getComponent<LightChange>()) {
            EXPECT_TRUE(inside(lights->LightLeft, *car));
            EXPECT_TRUE(inside(lights->LightRight, *car));
        }
        created.emplace_back(type, traffic);
    }
    // One zero-length frame starts all the cars together, after which each interval can be read.
    engine.frame(0);
    for (const auto& [type, traffic] : created) EXPECT_FLOAT_EQ(traffic->CustomDelimiterInterval, interval.at(type)) << type;
    EXPECT_EQ(errors(), "");
}

// Every traffic type keeps its collider (what the run collides with) while
// its looks are reworked, and carries wheels of its own beside its body that
// roll with its motion: forward, not at all while it stands, back in reverse.
TEST_F(ContentTemplates, TrafficWheelsRollWithTheCarAndCollidersStay) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    // One row per traffic type: the name used to find the template, and the collider size it must
    // keep.
    struct Box {
        const char* type;
        float width, height, length;  // of the collider, which sits on the road
    };
    const Box boxes[] = {
        {"TrailerAttach", 1.28f, 1.4f, 6.4f}, {"SmallCar", 0.98f, 0.58f, 2.1f}, {"SchoolBus", 1.25f, 1.4f, 5.2f},
        {"Police-Car", 1.06f, 0.64f, 2.55f},  {"Pickup", 1.1f, 0.82f, 2.7f},    {"IceCreamtruck", 1.15f, 1.35f, 3.2f},
        {"DeliveryVan", 1.12f, 1.25f, 3.0f},  {"DeliverySemi", 1.25f, 1.5f, 4.4f}, {"Bus", 1.28f, 1.45f, 5.8f},
        {"Armored", 1.18f, 1.2f, 3.0f},       {"Ambulance", 1.15f, 1.3f, 3.0f}};
    // Only the counts are compared here. With distinct names in the rows, equal counts mean that
    // no traffic type is left out.
    ASSERT_EQ(std::size(boxes), content::TrafficCars::types().size());
    float z = 100;
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.type);
        // The step is added before use, so the first car stands at z = 200 and the next at 300.
        // Cars stay in the scene for the rest of the test, and the spacing keeps them clear of
        // each other.
        eng::GameObject* car = engine.instantiate(engine.resources().prefab(content::TrafficCars::path(box.type)),
                                                  eng::Vec3(0, 0, z += 100), eng::Quat(1, 0, 0, 0));
        ASSERT_NE(car, nullptr);
        auto* collider = car->getComponent<eng::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_NEAR(collider->size.x, box.width, 1e-5f);
        EXPECT_NEAR(collider->size.y, box.height, 1e-5f);
        EXPECT_NEAR(collider->size.z, box.length, 1e-5f);
        // The box's lower face lies 0.1 above the car's origin. For SmallCar, height 0.58 puts the
        // centre at 0.39, so the box spans 0.10 to 0.68.
        EXPECT_NEAR(collider->center.y, box.height * 0.5f + 0.1f, 1e-5f);
        EXPECT_EQ(collider->center.x, 0);
        EXPECT_EQ(collider->center.z, 0);

        auto* spin = car->getComponent<WheelSpin>();
        ASSERT_NE(spin, nullptr);
        // The checks after the loop take the first wheel, so the list must not be empty.
        ASSERT_GE(spin->wheels.size(), 2u);
        for (const auto& wheel : spin->wheels) {
            ASSERT_TRUE(inside(wheel, *car));
            auto* r = wheel->getComponent<eng::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            // Drawn at every quality level: a first launch plays at Low.
            EXPECT_NE(r->layer, content::ObjectBuilder::detailLayer);
            // The tyres stand just outside the body's sides, where they show.
            const auto bounds = r->worldBounds();
            ASSERT_TRUE(bounds.has_value());
            // The car stands unturned at x = 0, so world bounds compare directly with half the
            // width: for SmallCar the edge must lie between 0.49 and 0.59. Every entry has to
            // reach the right-hand side, so one that covered only the left would fail.
            EXPECT_GT(bounds->max.x, box.width * 0.5f);
            EXPECT_LT(bounds->max.x, box.width * 0.5f + 0.1f);
        }
        engine.frame(0);
        auto* traffic = car->getComponent<trafficCar>();
        // Switched off only after the frame above has let the script start. From here on the
        // translations below are the car's only movement, which makes the expected angle exact.
        traffic->setEnabled(false);  // moved by hand below
        const eng::Quat rest = spin->wheels.front()->transform().localRotation();
        const float start = spin->angle();
        // Degrees a wheel turns for each unit rolled: one unit is 1 / radius radians, so a radius
        // of 0.2 would give 5 radians, about 286.5 degrees.
        const float metre = glm::degrees(1.0f / spin->radius);
        car->transform().translate(eng::Vec3(0, 0, 0.5f), eng::Space::Self);
        engine.frame(1.0 / 60);
        // The remainder folds the difference into -180 to 180, so an angle that wraps at a full
        // turn still compares equal: a difference of 359.999 counts as -0.001.
        EXPECT_NEAR(std::remainder(spin->angle() - start - metre * 0.5f, 360.0f), 0, 1e-2f);
        EXPECT_NE(spin->wheels.front()->transform().localRotation(), rest);
        const float rolled = spin->angle();
        engine.frame(1.0 / 60);
        EXPECT_EQ(spin->angle(), rolled) << "a standing car's wheels stand";
        // Rolling back a quarter unit must lower the angle by a quarter of the figure above, which
        // is why the check below adds that term instead of subtracting it.
        car->transform().translate(eng::Vec3(0, 0, -0.25f), eng::Space::Self);
        engine.frame(1.0 / 60);
        EXPECT_NEAR(std::remainder(spin->angle() - rolled + metre * 0.25f, 360.0f), 0, 1e-2f);
    }
    EXPECT_EQ(errors(), "");
}

// The player's wheel sets, in the run and in the showroom, stand just proud
// of the body, so they show beside it.
TEST_F(ContentTemplates, PlayerWheelsShowBesideTheBody) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    SO_PlayerVehicles* catalogue = SO_PlayerVehicles::Instance();
    ASSERT_NE(catalogue, nullptr);
    for (const auto& record : catalogue->ClsCars) {
        const std::string& name = record.PlayerCar.Name;
        SCOPED_TRACE(name);
        eng::GameObject* car = engine.instantiate(record.PlayerCar.Get());
        ASSERT_NE(car, nullptr);
        // The wheel sets below are instantiated on their own, not under the car, so the comparison
        // takes their x = 0 as the middle of the body.
        const float half = car->getComponent<eng::BoxCollider>()->size.x * 0.5f;
        for (const std::string folder : {"WheelSets/", "CarWheelsMenu/"}) {
            eng::GameObject* set = engine.instantiate(engine.resources().prefab(folder + name + "/" + name + "_WS_1"));
            ASSERT_NE(set, nullptr);
            auto* parts = set->getComponent<wheelSetsScript>();
            ASSERT_NE(parts, nullptr);
            // Only right-hand wheels are measured, because the largest x of the bounds is the
            // outer face on that side alone.
            for (const auto* wheel : {&parts->RightFrontWheel, &parts->RightBackWheel}) {
                ASSERT_TRUE(*wheel);
                const auto bounds = (*wheel)->getComponent<eng::MeshRenderer>()->worldBounds();
                ASSERT_TRUE(bounds.has_value());
                EXPECT_GT(bounds->max.x, half) << folder;
                EXPECT_LT(bounds->max.x, half + 0.1f) << folder;
            }
        }
    }
}

// The run's packaged templates: the gate, and the two floating texts with
// the body the run and the traffic drive.
TEST_F(ContentTemplates, CheckpointAndPopUpTemplates) {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    eng::GameObject* gate = engine.instantiate("checkpointWall");
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->getComponentInChildren<eng::MeshRenderer>(), nullptr);
    EXPECT_EQ(gate->getComponentInChildren<eng::BoxCollider>(), nullptr);  // driving through never touches the car

    for (const char* path : {"CheckpointTextMesh", content::RunTemplates::overtakePopUpPath}) {
        SCOPED_TRACE(path);
        eng::GameObject* popUp = engine.instantiate(path);
        ASSERT_NE(popUp, nullptr);
        // Passing true includes inactive children, so the text and its body are found even if the
        // template keeps them switched off.
        EXPECT_NE(popUp->getComponentInChildren<eng::TextMesh>(true), nullptr);
        auto* body = popUp->getComponentInChildren<eng::Rigidbody>(true);
        ASSERT_NE(body, nullptr);
        // With gravity on, the text would sink on top of whatever motion the scripts give it.
        EXPECT_FALSE(body->useGravity);
    }
    EXPECT_EQ(errors(), "");
}

// Every template and material the shipped catalogue names is registered; a car
// no design knows gets none, and the start-up's check names its field.
TEST_F(ContentTest, EveryTemplateTheCatalogueNamesExistsAndAnUnknownCarIsNamed) {
    std::string error;
    ASSERT_TRUE(DataAssets::validateAll(engine, error)) << error;
    EXPECT_TRUE(DataAssets::checkReferences(engine, error)) << error;

    // The shipped data is copied and altered in a temporary folder, so the files in the source
    // tree stay as they are.
    testsupport::TempDir dir("overtake-references");
    const std::filesystem::path shipped = std::filesystem::path(OVERTAKE_SOURCE_DIR) / "assets/resources";
    std::filesystem::copy(shipped, dir.path, std::filesystem::copy_options::recursive);
    nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(shipped / "SO_PlayerVehicles.json"));
    // The fourth car's reference is replaced whole with a path that has no template. The entry
    // keeps its proper shape, so only the reference check can object to it.
    catalogue["ClsCars"][3]["PlayerCar"] = {{"Path", "PlayerCars/Trukc"}, {"Name", "Trukc"}};
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // second engine reads the file.
    std::ofstream(std::filesystem::path(dir.path) / "SO_PlayerVehicles.json") << catalogue.dump(2);
    // The catalogue is reached through a static accessor, so the statics are cleared before
    // another engine loads its own data; otherwise the first engine's catalogue could still
    // answer.
    resetStatics();
    eng::Engine other;
    // The copy is the only data folder given, and it is set before validation, so the altered
    // catalogue is the one that gets read.
    other.resources().setDataDirectories({dir.path});
    registerContent(other);
    ASSERT_TRUE(DataAssets::validateAll(other, error)) << error;
    EXPECT_FALSE(DataAssets::checkReferences(other, error));
    // The message is compared whole: the file, the field with its index counted from zero, and the
    // path that was not found.
    EXPECT_EQ(error, dir.path + "/SO_PlayerVehicles.json: ClsCars[3].PlayerCar.Path: no template \"PlayerCars/Trukc\"");
}
