#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/DataAsset.h"
#include "data/SO_Colors.h"
#include "data/SO_Wheels.h"
#include "data/TemplateRef.h"

// The catalogue of player cars. A car's index in ClsCars is its catalogue
// index; its template's object name is its key in the preference store and
// the prefix of its paint and wheel keys. The in-memory state is the truth
// while the game runs; the store catches up at FncSaveData.
class SO_PlayerVehicles : public DataAsset<SO_PlayerVehicles> {
public:
    static constexpr const char* ClassName = "SO_PlayerVehicles";

    struct ClassCars {
        // The car driven in a run.
        TemplateRef PlayerCar;
        std::shared_ptr<SO_Colors> SO_VehicleColors;
        std::shared_ptr<SO_Wheels> SO_VehicleWheels;
        // Percentages; Cur is raised by upgrades from Min toward Max.
        int MinSpeed = 25, CurSpeed = 0, MaxSpeed = 100;
        int MinHandling = 20, CurHandling = 0, MaxHandling = 90;
        int MinBraking = 15, CurBraking = 0, MaxBraking = 95;
        bool Unlocked = false;
        int Price = 25000;
    };

    std::string VehicleName;
    std::vector<ClassCars> ClsCars;
    // Catalogue index of the selected car.
    int CurVehicleId = 0;

    void FncSaveData();
    void FncLoadData();
    // Ownership back to car 0 and every car's standard paint and wheels; also
    // zeroes the bank balance. Stats are left alone.
    void FncClearData();

    static std::shared_ptr<SO_PlayerVehicles> Parse(const DataAssetReader& reader, eng::Resources& resources);

private:
    void ownFirstCar();
};
