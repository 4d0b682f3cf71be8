#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/DataAsset.h"
#include "data/Prefs.h"
#include "data/TemplateRef.h"

// One car's wheel-set list. Entry 0 is the car's standard set and is always owned.
class SO_Wheels : public DataAsset<SO_Wheels> {
public:
    static constexpr const char* ClassName = "SO_Wheels";

    struct ClassWheels {
        // Forms the ownership key vehicleName + Name.
        std::string Name;
        // The wheel set fitted to the showroom car.
        TemplateRef GO_Wheel;
        // Sprite shown on the wheel button.
        std::string WheelImage;
        int Price = 2000;
        bool Unlocked = false;
    };

    std::vector<ClassWheels> ClsWheels;
    // The fitted set. Stored under ChosenKey when a menu fits it; read back at
    // load (the asset's value when nothing is stored).
    int CurWheelsId = 0;

    static std::string ChosenKey(const std::string& vehicleName) { return Prefs::ChosenWheelsKey(vehicleName); }
    // Stores CurWheelsId for that car.
    void FncSaveChosen(const std::string& vehicleName);

    // Ownership of entries 1 onward, then entry 0 is written owned.
    void FncSaveData(const std::string& vehicleName);
    void FncLoadData(const std::string& vehicleName);
    // Unlike the paints, the clear pass starts at entry 0 (written 0, then 1).
    void FncClearData(const std::string& vehicleName);
    // Authoring aid: every entry's Name becomes its template's object name.
    void GetWheelNames();

    static std::shared_ptr<SO_Wheels> Parse(const DataAssetReader& reader, eng::Resources& resources);

private:
    void ownFirstEntry(const std::string& vehicleName);
};
