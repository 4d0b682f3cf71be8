/*
 * Parses, loads, saves and clears the car catalogue, handing each car's name on to its paint and
 * wheel lists so that they can form their own keys. Ownership is stored by car name but the three
 * stats by catalogue index, so reordering ClsCars gives stored stats to different cars. Save, load
 * and clear finish with ownFirstCar, which leaves car 0 owned in memory and in the store. They use
 * both lists of every car directly, so a car needs both; Parse loads them before it adds the car.
 */
#include "data/SO_PlayerVehicles.h"

#include <algorithm>

#include <limits>

#include "data/DataAssetReader.h"
#include "data/Prefs.h"
#include "platform/core/ClassStateRegistry.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SO_PlayerVehicles", &SO_PlayerVehicles::ResetStatics);
}  // namespace

// Car 0 is owned by rule, so its key and its flag are set without looking at either; an empty
// catalogue writes nothing.
void SO_PlayerVehicles::ownFirstCar() {
    if (ClsCars.empty()) return;
    eng::Engine::current()->prefs().setInt(ClsCars[0].PlayerCar.Name, 1);
    ClsCars[0].Unlocked = true;
}

// Values are written as they stand in memory; range checks wait until FncLoadData reads them back.
// The applied paint and wheel set are not stored by this pass, since the lists' FncSaveData covers
// ownership only.
void SO_PlayerVehicles::FncSaveData() {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    prefs.setInt(Prefs::SelectedCarIndex, CurVehicleId);
    for (std::size_t i = 0; i < ClsCars.size(); ++i) {
        ClassCars& car = ClsCars[i];
        const std::string& vehicle = car.PlayerCar.Name;
        prefs.setInt(vehicle, car.Unlocked ? 1 : 0);
        prefs.setInt(Prefs::CarSpeedKey(i), car.CurSpeed);
        prefs.setInt(Prefs::CarHandlingKey(i), car.CurHandling);
        prefs.setInt(Prefs::CarBrakesKey(i), car.CurBraking);
        car.SO_VehicleColors->FncSaveData(vehicle);
        car.SO_VehicleWheels->FncSaveData(vehicle);
    }
    // Comes after the loop because the loop writes car 0's key from its flag, which may still be
    // false.
    ownFirstCar();
}

void SO_PlayerVehicles::FncLoadData() {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    CurVehicleId = prefs.getInt(Prefs::SelectedCarIndex, 0);
    // An index the catalogue no longer has (fewer cars than when it was
    // saved) would select no car at all; fall back to the first one.
    if (CurVehicleId < 0 || CurVehicleId >= static_cast<int>(ClsCars.size())) CurVehicleId = 0;
    for (std::size_t i = 0; i < ClsCars.size(); ++i) {
        ClassCars& car = ClsCars[i];
        const std::string& vehicle = car.PlayerCar.Name;
        // Only a stored 1 counts as owned; a missing key or any other number reads as locked.
        car.Unlocked = prefs.getInt(vehicle, 0) == 1;
        // A stored stat outside the car's range (a damaged or edited store) is held to it.
        car.CurSpeed = std::clamp(prefs.getInt(Prefs::CarSpeedKey(i), car.MinSpeed), car.MinSpeed, car.MaxSpeed);
        // With MinHandling 20 and MaxHandling 90, a missing key or a stored 5 gives 20, and a
        // stored 120 gives 90. std::clamp needs the minimum not to exceed the maximum, which Parse
        // enforces for each stat.
        car.CurHandling =
            std::clamp(prefs.getInt(Prefs::CarHandlingKey(i), car.MinHandling), car.MinHandling, car.MaxHandling);
        car.CurBraking =
            std::clamp(prefs.getInt(Prefs::CarBrakesKey(i), car.MinBraking), car.MinBraking, car.MaxBraking);
        car.SO_VehicleColors->FncLoadData(vehicle);
        car.SO_VehicleWheels->FncLoadData(vehicle);
    }
    ownFirstCar();
}

void SO_PlayerVehicles::FncClearData() {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    CurVehicleId = 0;
    prefs.setInt(Prefs::SelectedCarIndex, 0);
    prefs.setInt(Prefs::MoneyInBank, 0);
    prefs.setInt(Prefs::SelectedCarIndex, 0);
    prefs.setInt(Prefs::SelectedColorIndex, 0);
    prefs.setInt(Prefs::SelectedWheelIndex, 0);
    // Paint and wheel ownership reaches the store inside this loop, while the flag of a car after
    // the first changes in memory and is written at the next FncSaveData.
    for (ClassCars& car : ClsCars) {
        car.Unlocked = false;
        car.SO_VehicleColors->FncClearData(car.PlayerCar.Name);
        car.SO_VehicleWheels->FncClearData(car.PlayerCar.Name);
    }
    ownFirstCar();
}

std::shared_ptr<SO_PlayerVehicles> SO_PlayerVehicles::Parse(const DataAssetReader& reader, eng::Resources& resources) {
    reader.requireType(ClassName);
    reader.allowOnly({"type", "VehicleName", "ClsCars", "CurVehicleId"});
    auto asset = std::make_shared<SO_PlayerVehicles>();
    asset->VehicleName = reader.getString("VehicleName", "");
    const std::size_t count = reader.arraySize("ClsCars", 1);
    for (std::size_t i = 0; i < count; ++i) {
        const DataAssetReader e = reader.element("ClsCars", i);
        e.allowOnly({"PlayerCar", "SO_VehicleColors", "SO_VehicleWheels", "MinSpeed", "CurSpeed", "MaxSpeed",
                     "MinHandling", "CurHandling", "MaxHandling", "MinBraking", "CurBraking", "MaxBraking",
                     "Unlocked", "Price"});
        ClassCars car;
        car.PlayerCar = TemplateRef::FromObject(e.object("PlayerCar"));
        const std::string colors = e.getNonEmptyString("SO_VehicleColors");
        const std::string wheels = e.getNonEmptyString("SO_VehicleWheels");
        // A missing or broken list is reported against the field that names it.
        try {
            // Only a DataAssetError is turned into an error on the field; any other exception
            // leaves Parse as it is.
            car.SO_VehicleColors = SO_Colors::Load(resources, colors);
        } catch (const eng::DataAssetError& err) {
            e.fail(e.fieldPath("SO_VehicleColors"), err.what());
        }
        try {
            car.SO_VehicleWheels = SO_Wheels::Load(resources, wheels);
        } catch (const eng::DataAssetError& err) {
            e.fail(e.fieldPath("SO_VehicleWheels"), err.what());
        }
        // Each stat: Min <= Max within 0 to 100; Cur starts at Min unless given.
        auto stat = [&](const char* minName, const char* curName, const char* maxName, int& min, int& cur, int& max) {
            // Read first because min is the lower bound for max and the default for cur: with min
            // 40, a max of 30 is refused and an absent cur becomes 40.
            min = e.getIntIn(minName, 0, 100);
            max = e.getIntIn(maxName, min, 100);
            cur = e.getIntIn(curName, 0, 100, min);
        };
        stat("MinSpeed", "CurSpeed", "MaxSpeed", car.MinSpeed, car.CurSpeed, car.MaxSpeed);
        stat("MinHandling", "CurHandling", "MaxHandling", car.MinHandling, car.CurHandling, car.MaxHandling);
        stat("MinBraking", "CurBraking", "MaxBraking", car.MinBraking, car.CurBraking, car.MaxBraking);
        car.Unlocked = e.getBool("Unlocked", false);
        car.Price = e.getIntIn("Price", 0, std::numeric_limits<int>::max());
        asset->ClsCars.push_back(std::move(car));
    }
    asset->CurVehicleId = reader.getIntIn("CurVehicleId", 0, static_cast<int>(count) - 1, 0);
    return asset;
}
