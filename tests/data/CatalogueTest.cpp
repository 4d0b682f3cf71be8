/*
 * Runs the car catalogue on a small game of three cars, Alpha, Beta and Gamma, and pins how
 * selection, ownership and stats travel between memory and the preference store. FncLoadData,
 * FncSaveData and FncClearData work on keys built from a car's name for ownership and from its
 * index for stats. Some tests read values back, across a relaunch if needed; others swap in a
 * recording store and compare the exact sequence of writes. Later tests replace single assets or
 * templates to cover shared, missing and mismatched ones.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SO_Colors.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

using datatest::Launch;
using datatest::RecordingPrefStore;
using Strings = std::vector<std::string>;

namespace {

// The asset files are written in SetUp, before the first vehicles() call loads the catalogue from
// them. vehicles() dereferences the instance, so it is for tests whose catalogue asset exists and
// loads.
struct Catalogue : ::testing::Test {
    Launch launch;
    void SetUp() override { datatest::writeSmallGame(launch.dir.path); }
    SO_PlayerVehicles& vehicles() { return *SO_PlayerVehicles::Instance(); }
    // Swaps in a store that records writes (the catalogue must be loaded first
    // if the test needs its in-memory state).
    RecordingPrefStore& record() {
        // The reference is taken before the move, while the pointer still holds the store. The
        // engine owns it afterwards, so the reference is good until the store is replaced or the
        // engine goes away. No values are copied over from the previous store.
        auto store = std::make_unique<RecordingPrefStore>();
        RecordingPrefStore& ref = *store;
        launch.engine->setPrefs(std::move(store));
        return ref;
    }
};

// Only car 0 and entry 0 of each list are owned, in memory and in the store.
void expectFreshOwnership(SO_PlayerVehicles& v, eng::PrefStore& prefs) {
    // Entry 0 of each list is expected to be owned even for a car that is itself locked, so Beta
    // has Orange and _WS_1 while its own flag is false.
    for (std::size_t i = 0; i < v.ClsCars.size(); ++i) {
        const auto& car = v.ClsCars[i];
        SCOPED_TRACE(car.PlayerCar.Name);
        EXPECT_EQ(car.Unlocked, i == 0);
        for (std::size_t j = 0; j < car.SO_VehicleColors->ClsColors.size(); ++j)
            EXPECT_EQ(car.SO_VehicleColors->ClsColors[j].Unlocked, j == 0);
        for (std::size_t j = 0; j < car.SO_VehicleWheels->ClsWheels.size(); ++j)
            EXPECT_EQ(car.SO_VehicleWheels->ClsWheels[j].Unlocked, j == 0);
        EXPECT_EQ(prefs.getInt(car.PlayerCar.Name + "Orange"), 1);
        EXPECT_EQ(prefs.getInt(car.PlayerCar.Name + "_WS_1"), 1);
    }
    // Only car 0's ownership key is read, because loading from an empty store writes no such key
    // for the other cars.
    EXPECT_EQ(prefs.getInt("Alpha"), 1);
}

}  // namespace

// With no stat keys stored, each current stat must come out at the car's minimum. The key list
// also shows that loading stores neither the stats nor the locked items.
TEST_F(Catalogue, LoadFromEmptyStoreGivesMinStatsAndOnlyTheStandardItems) {
    vehicles().FncLoadData();
    EXPECT_EQ(vehicles().CurVehicleId, 0);
    for (const auto& car : vehicles().ClsCars) {
        EXPECT_EQ(car.CurSpeed, car.MinSpeed);
        EXPECT_EQ(car.CurHandling, car.MinHandling);
        EXPECT_EQ(car.CurBraking, car.MinBraking);
    }
    expectFreshOwnership(vehicles(), launch.prefs());
    // Loading writes only the owned-by-default keys.
    EXPECT_EQ(launch.prefs().keys(), (Strings{"Alpha", "AlphaOrange", "Alpha_WS_1", "BetaOrange", "Beta_WS_1",
                                              "GammaOrange", "Gamma_WS_1"}));
}

TEST_F(Catalogue, SaveThenLoadAcrossALaunchRestoresProgressButNotTheAppliedItems) {
    SO_PlayerVehicles& v = vehicles();
    v.FncLoadData();
    // The changes are spread over different cars and fields, so a value restored to the wrong car
    // or list would show. Car 2 is selected but left locked, as selection and ownership are stored
    // apart.
    v.CurVehicleId = 2;
    v.ClsCars[1].Unlocked = true;
    v.ClsCars[1].CurSpeed = 40;
    v.ClsCars[2].CurHandling = 45;
    v.ClsCars[2].CurBraking = 50;
    v.ClsCars[2].SO_VehicleColors->ClsColors[1].Unlocked = true;
    v.ClsCars[1].SO_VehicleWheels->ClsWheels[1].Unlocked = true;
    v.FncSaveData();
    EXPECT_FALSE(launch.prefs().hasKey("selectedCarIndex")) << "the garages' key is a different one";

    // The relaunch drops the catalogue in memory, so what is checked below comes from the store or
    // from the asset, not from the object changed above.
    launch.relaunch();
    SO_PlayerVehicles& back = vehicles();
    // The applied ids are set before the load and must still be 1 after it: loading neither
    // restores nor resets them.
    back.ClsCars[1].SO_VehicleColors->CurColorId = 1;
    back.ClsCars[2].SO_VehicleWheels->CurWheelsId = 1;
    back.FncLoadData();
    EXPECT_EQ(back.CurVehicleId, 2);
    EXPECT_TRUE(back.ClsCars[0].Unlocked);
    EXPECT_TRUE(back.ClsCars[1].Unlocked);
    EXPECT_FALSE(back.ClsCars[2].Unlocked);
    EXPECT_EQ(back.ClsCars[1].CurSpeed, 40);
    // Handling was not changed for this car, so it stays at Beta's minimum of 35 while speed comes
    // back as 40.
    EXPECT_EQ(back.ClsCars[1].CurHandling, 35);
    EXPECT_EQ(back.ClsCars[2].CurHandling, 45);
    EXPECT_EQ(back.ClsCars[2].CurBraking, 50);
    EXPECT_TRUE(back.ClsCars[2].SO_VehicleColors->ClsColors[1].Unlocked);
    EXPECT_FALSE(back.ClsCars[1].SO_VehicleColors->ClsColors[1].Unlocked);
    EXPECT_TRUE(back.ClsCars[1].SO_VehicleWheels->ClsWheels[1].Unlocked);
    EXPECT_EQ(back.ClsCars[1].SO_VehicleColors->CurColorId, 1);
    EXPECT_EQ(back.ClsCars[2].SO_VehicleWheels->CurWheelsId, 1);
}

// Covers both directions: a stored 0 is corrected by loading, and a false flag in memory is
// corrected by saving. In each case the flag and the key must agree afterwards.
TEST_F(Catalogue, CarZeroStaysOwnedWhateverItsKeyOrFlagSays) {
    vehicles().FncLoadData();
    launch.prefs().setInt("Alpha", 0);
    vehicles().FncLoadData();
    EXPECT_TRUE(vehicles().ClsCars[0].Unlocked);
    EXPECT_EQ(launch.prefs().getInt("Alpha"), 1);

    vehicles().ClsCars[0].Unlocked = false;
    vehicles().ClsCars[0].SO_VehicleColors->ClsColors[0].Unlocked = false;
    vehicles().FncSaveData();
    EXPECT_TRUE(vehicles().ClsCars[0].Unlocked);
    EXPECT_TRUE(vehicles().ClsCars[0].SO_VehicleColors->ClsColors[0].Unlocked);
    EXPECT_EQ(launch.prefs().getInt("Alpha"), 1);
}

// Pins the order within each car: ownership flag, three stats, then each list from entry 1 on,
// with entry 0 last and always 1. The selection comes before the cars.
TEST_F(Catalogue, SaveWritesEachCarInOrderAndEndsWithCarZero) {
    vehicles().FncLoadData();
    vehicles().CurVehicleId = 1;
    // With the flag false, the pass over the cars first writes Alpha=0. The closing Alpha=1 must
    // come later, since the last write to a key is the one that stays.
    vehicles().ClsCars[0].Unlocked = false;
    vehicles().ClsCars[2].Unlocked = true;
    vehicles().ClsCars[2].SO_VehicleWheels->ClsWheels[1].Unlocked = true;
    // Swapped in after the load, so the keys written by loading are not in the record.
    RecordingPrefStore& store = record();
    vehicles().FncSaveData();
    EXPECT_EQ(store.writes, (Strings{
                                "SelectedCarIndex=1",
                                "Alpha=0", "car0Speed=25", "car0Handling=20", "car0Brakes=15",
                                "AlphaRed=0", "AlphaOrange=1", "Alpha_WS_2=0", "Alpha_WS_1=1",
                                "Beta=0", "car1Speed=30", "car1Handling=35", "car1Brakes=20",
                                "BetaRed=0", "BetaOrange=1", "Beta_WS_2=0", "Beta_WS_1=1",
                                "Gamma=1", "car2Speed=55", "car2Handling=40", "car2Brakes=40",
                                "GammaRed=0", "GammaOrange=1", "Gamma_WS_2=1", "Gamma_WS_1=1",
                                "Alpha=1",
                            }));
}

TEST_F(Catalogue, ClearResetsOwnershipInOrderAndLeavesCoinsAndStats) {
    vehicles().FncLoadData();
    // Moves every car away from its reset state first, so an entry that the clear skipped would
    // still be unlocked or applied afterwards.
    for (auto& car : vehicles().ClsCars) {
        car.Unlocked = true;
        car.CurSpeed = 99;
        car.SO_VehicleColors->CurColorId = 1;
        car.SO_VehicleColors->ClsColors[1].Unlocked = true;
        car.SO_VehicleWheels->CurWheelsId = 1;
        car.SO_VehicleWheels->ClsWheels[1].Unlocked = true;
    }
    vehicles().CurVehicleId = 2;
    RecordingPrefStore& store = record();
    store.setInt("TotalCoins", 777);
    store.setInt("MoneyInBank", 500);
    // Drops the two setup writes from the record; the stored values themselves stay.
    store.writes.clear();

    vehicles().FncClearData();
    // Paints start at entry 1 and finish with entry 0, but the wheel pass locks entry 0 too:
    // Alpha_WS_1 goes to 0 and is then set back to 1. That last write must follow the pass, or the
    // standard wheels would end up locked. No stat key and no TotalCoins appear, while MoneyInBank
    // does go to 0.
    EXPECT_EQ(store.writes, (Strings{
                                "SelectedCarIndex=0", "MoneyInBank=0", "SelectedCarIndex=0",
                                "SelectedColorIndex=0", "SelectedWheelIndex=0",
                                "AlphaRed=0", "AlphaOrange=1", "Alpha_WS_1=0", "Alpha_WS_2=0", "Alpha_WS_1=1",
                                "BetaRed=0", "BetaOrange=1", "Beta_WS_1=0", "Beta_WS_2=0", "Beta_WS_1=1",
                                "GammaRed=0", "GammaOrange=1", "Gamma_WS_1=0", "Gamma_WS_2=0", "Gamma_WS_1=1",
                                "Alpha=1",
                            }));
    EXPECT_EQ(store.getInt("TotalCoins"), 777);
    EXPECT_EQ(vehicles().CurVehicleId, 0);
    expectFreshOwnership(vehicles(), store);
    for (const auto& car : vehicles().ClsCars) {
        EXPECT_EQ(car.CurSpeed, 99) << "a reset keeps the stats";
        EXPECT_EQ(car.SO_VehicleColors->CurColorId, 0);
        EXPECT_EQ(car.SO_VehicleWheels->CurWheelsId, 0);
    }
}

// With a single entry, the loops over the later entries have nothing to do, leaving just the
// handling of entry 0.
TEST_F(Catalogue, OneEntryListOwnsItsEntryAndWritesNothingElse) {
    datatest::writeAsset(launch.dir.path, "Paints/Single", datatest::paintList({"Orange"}));
    datatest::writeAsset(launch.dir.path, "Rims/Single", datatest::wheelList({"_WS_1"}));
    auto paints = SO_Colors::Load(launch.engine->resources(), "Paints/Single");
    auto wheels = SO_Wheels::Load(launch.engine->resources(), "Rims/Single");
    RecordingPrefStore& store = record();
    // The three paint operations share one signature, so pointers to members can run them through
    // the same checks. The argument is the key prefix: Solo and the entry name Orange make
    // SoloOrange.
    for (auto op : {&SO_Colors::FncSaveData, &SO_Colors::FncLoadData, &SO_Colors::FncClearData}) {
        // Locked again before each operation, so the flag checked below was set by that operation
        // and not by the one before.
        paints->ClsColors[0].Unlocked = false;
        store.writes.clear();
        (paints.get()->*op)("Solo");
        EXPECT_EQ(store.writes, (Strings{"SoloOrange=1"}));
        EXPECT_TRUE(paints->ClsColors[0].Unlocked);
    }
    // The wheels' clear pass also visits entry 0.
    for (auto op : {&SO_Wheels::FncSaveData, &SO_Wheels::FncLoadData}) {
        store.writes.clear();
        (wheels.get()->*op)("Solo");
        EXPECT_EQ(store.writes, (Strings{"Solo_WS_1=1"}));
    }
    store.writes.clear();
    wheels->FncClearData("Solo");
    // The final write decides: the key passes through 0 but ends at 1, in step with the flag.
    EXPECT_EQ(store.writes, (Strings{"Solo_WS_1=0", "Solo_WS_1=1"}));
    EXPECT_TRUE(wheels->ClsWheels[0].Unlocked);
}

// Item keys start with the car's name, not the list's path, so two different paint assets both use
// TwinRed. Stat keys hold the car's index instead and stay separate.
TEST_F(Catalogue, CarsWhoseTemplatesShareANameShareTheirKeys) {
    nlohmann::json cars = {datatest::car("Alpha", "Paints/Alpha", "Rims/Alpha", 25, 20, 15),
                           datatest::car("Twin", "Paints/Beta", "Rims/Beta", 30, 35, 20),
                           datatest::car("Twin", "Paints/Gamma", "Rims/Gamma", 55, 40, 40)};
    // A different template path with the same name shows that the path plays no part in the keys.
    cars[2]["PlayerCar"]["Path"] = "PlayerCars/OtherTwin";
    datatest::writeAsset(launch.dir.path, "SO_PlayerVehicles", datatest::catalogue(cars));
    SO_PlayerVehicles& v = vehicles();
    v.FncLoadData();
    // Only the first of the two cars is unlocked, so saving writes Twin=1 for car 1 and then
    // Twin=0 for car 2.
    v.ClsCars[1].Unlocked = true;
    v.ClsCars[1].SO_VehicleColors->ClsColors[1].Unlocked = true;
    v.FncSaveData();
    // The later car's flags were written last, under the same keys.
    EXPECT_EQ(launch.prefs().getInt("Twin"), 0);
    EXPECT_EQ(launch.prefs().getInt("TwinRed"), 0);

    // In the other direction, one stored value reaches both cars, since each reads the same key.
    launch.prefs().setInt("Twin", 1);
    launch.prefs().setInt("TwinRed", 1);
    launch.prefs().setInt("Twin_WS_2", 1);
    v.FncLoadData();
    for (int i : {1, 2}) {
        EXPECT_TRUE(v.ClsCars[i].Unlocked);
        EXPECT_TRUE(v.ClsCars[i].SO_VehicleColors->ClsColors[1].Unlocked);
        EXPECT_TRUE(v.ClsCars[i].SO_VehicleWheels->ClsWheels[1].Unlocked);
    }
}

TEST_F(Catalogue, CarsNamingOneListAssetShareOneList) {
    datatest::writeAsset(launch.dir.path, "SO_PlayerVehicles",
                         datatest::catalogue({datatest::car("Alpha", "Paints/Alpha", "Rims/Alpha", 25, 20, 15),
                                              datatest::car("Beta", "Paints/Alpha", "Rims/Beta", 30, 35, 20)}));
    SO_PlayerVehicles& v = vehicles();
    // This compares pointers, not contents: both cars hold the same paint list object, so a paint
    // unlocked through one is seen through the other. The wheel lists come from different assets
    // and stay apart.
    EXPECT_EQ(v.ClsCars[0].SO_VehicleColors, v.ClsCars[1].SO_VehicleColors);
    EXPECT_NE(v.ClsCars[0].SO_VehicleWheels, v.ClsCars[1].SO_VehicleWheels);
}

TEST_F(Catalogue, StoredSelectionOutsideTheCatalogueFallsBackToCarZero) {
    // The valid indices for three cars are 0 to 2, so 3 is the first past the end and -1 the first
    // below. The 2 stored afterwards checks that the last car is still accepted.
    for (int stored : {3, -1}) {
        launch.prefs().setInt("SelectedCarIndex", stored);
        vehicles().FncLoadData();
        EXPECT_EQ(vehicles().CurVehicleId, 0) << stored;
    }
    launch.prefs().setInt("SelectedCarIndex", 2);
    vehicles().FncLoadData();
    EXPECT_EQ(vehicles().CurVehicleId, 2);
}

TEST_F(Catalogue, InstanceLoadsOnceAndIsEmptyForAMissingOrForeignAsset) {
    SO_PlayerVehicles* first = SO_PlayerVehicles::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SO_PlayerVehicles::Instance(), first);
    EXPECT_EQ(SO_Colors::Instance()->ClsColors.size(), 2u);

    // Both the remembered instances and the resource data have to be dropped after the first
    // lookups; otherwise an earlier load could answer in place of the removed file.
    datatest::resetAllStatics();
    std::filesystem::remove(launch.dir.path + "/SO_Wheels.json");
    launch.engine->resources().forgetData();
    EXPECT_EQ(SO_Wheels::Instance(), nullptr);
    EXPECT_TRUE(launch.engine->log().contains("\"SO_Wheels\" not found"));

    // Puts a wheel list under the paint list's file name. The lookup checks the type written in
    // the asset, so it gives null and logs both types instead of filling a paint list from wheel
    // data.
    datatest::writeAsset(launch.dir.path, "SO_Colors", datatest::wheelList({"_WS_1"}));
    EXPECT_EQ(SO_Colors::Instance(), nullptr);
    EXPECT_TRUE(launch.engine->log().contains("SO_Colors.json: type: expected \"SO_Colors\", found \"SO_Wheels\""));
}

TEST_F(Catalogue, TemplatesAndMaterialsResolveByPathWhenAsked) {
    // Each car covers one outcome: Alpha has a matching template, Beta has one whose object
    // carries another name, and Gamma has none. A wrong name is only logged and the template is
    // still returned, while a missing one gives null as well as a log entry.
    launch.engine->resources().addPrefab("PlayerCars/Alpha", [](eng::GameObject&) {});
    launch.engine->resources().addPrefab("PlayerCars/Beta", [](eng::GameObject&) {}, "NotBeta");
    launch.engine->resources().add<eng::Material>("CarColors/Red", std::make_shared<eng::Material>("Alpha_Red"));
    SO_PlayerVehicles& v = vehicles();
    ASSERT_TRUE(v.ClsCars[0].PlayerCar.Get());
    EXPECT_EQ(v.ClsCars[0].PlayerCar.Get()->name, "Alpha");
    EXPECT_TRUE(v.ClsCars[1].PlayerCar.Get());
    EXPECT_TRUE(launch.engine->log().contains("is named \"NotBeta\"; the catalogue expects \"Beta\""));
    EXPECT_FALSE(v.ClsCars[2].PlayerCar.Get());
    EXPECT_TRUE(launch.engine->log().contains("PlayerCars/Gamma"));
    ASSERT_TRUE(v.ClsCars[0].SO_VehicleColors->ClsColors[1].AssociatedMaterial.Get());
    EXPECT_EQ(v.ClsCars[0].SO_VehicleColors->ClsColors[1].AssociatedMaterial.Get()->name, "Alpha_Red");
    // No wheel template is registered here, so the reference must know its name without resolving
    // the object.
    EXPECT_EQ(v.ClsCars[0].SO_VehicleWheels->ClsWheels[1].GO_Wheel.Name, "Car_WS_2");
}

// The authoring aid names each wheel entry after its template's object, not
// after the last part of the template's path; a missing template keeps the
// entry's name and is logged.
TEST_F(Catalogue, WheelNamesComeFromTheTemplateObjects) {
    auto& resources = launch.engine->resources();
    // The first template is given an object name unlike its path, and the second is given none and
    // so takes Car_WS_3. The third path used below is not registered at all.
    resources.addPrefab("WheelSets/Car/Car_WS_2", [](eng::GameObject&) {}, "Chrome Spokes");
    resources.addPrefab("WheelSets/Car/Car_WS_3", [](eng::GameObject&) {});
    SO_Wheels wheels;
    for (const char* path : {"WheelSets/Car/Car_WS_2", "WheelSets/Car/Car_WS_3", "WheelSets/Car/Car_WS_9"}) {
        SO_Wheels::ClassWheels w;
        // A placeholder that matches no template name, so an entry left alone can be told from one
        // that was renamed.
        w.Name = "Before";
        w.GO_Wheel = TemplateRef::FromPath(path);
        wheels.ClsWheels.push_back(w);
    }
    wheels.GetWheelNames();
    EXPECT_EQ(wheels.ClsWheels[0].Name, "Chrome Spokes");
    EXPECT_EQ(wheels.ClsWheels[1].Name, "Car_WS_3");
    EXPECT_EQ(wheels.ClsWheels[2].Name, "Before");
    EXPECT_TRUE(launch.engine->log().contains("no template \"WheelSets/Car/Car_WS_9\""));
}

// A stored stat outside its car's range (a damaged or edited store) loads held to it.
TEST_F(Catalogue, StoredStatsOutsideTheCarsRangeLoadHeldToIt) {
    const auto& alpha = vehicles().ClsCars[0];
    struct Case {
        const char* key;
        int stored;
        // A pointer to member lets one loop check speed, handling and braking from the same table.
        int SO_PlayerVehicles::ClassCars::*field;
        int expected;
    };
    // Covers both extremes of int, values just outside the range and one inside it, which must
    // load unchanged. The lowest int is written as a subtraction because 2147483648 does not fit
    // an int literal. The in-range row needs Alpha's braking range to span at least 3.
    const Case cases[] = {
        {"car0Speed", 2147483647, &SO_PlayerVehicles::ClassCars::CurSpeed, alpha.MaxSpeed},
        {"car0Speed", -5, &SO_PlayerVehicles::ClassCars::CurSpeed, alpha.MinSpeed},
        {"car0Handling", 101, &SO_PlayerVehicles::ClassCars::CurHandling, alpha.MaxHandling},
        {"car0Brakes", -2147483647 - 1, &SO_PlayerVehicles::ClassCars::CurBraking, alpha.MinBraking},
        {"car0Brakes", alpha.MinBraking + 3, &SO_PlayerVehicles::ClassCars::CurBraking, alpha.MinBraking + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        launch.prefs().setInt(c.key, c.stored);
        vehicles().FncLoadData();
        EXPECT_EQ(vehicles().ClsCars[0].*c.field, c.expected);
        // Removes the key so that each case starts without the stat left by the one before.
        launch.prefs().deleteKey(c.key);
    }
}
