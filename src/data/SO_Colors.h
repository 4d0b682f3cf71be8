#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/DataAsset.h"
#include "data/Prefs.h"
#include "platform/core/Math.h"

namespace eng {
class Material;
}

// A material named by a data asset, looked up by path when it is needed.
struct MaterialRef {
    std::string Path;

    // The registered material; nullptr (and a logged error) when missing.
    std::shared_ptr<eng::Material> Get() const;
};

// One car's paint list. Entry 0 is the car's standard paint and is always owned.
class SO_Colors : public DataAsset<SO_Colors> {
public:
    static constexpr const char* ClassName = "SO_Colors";

    struct ClassColors {
        // Forms the ownership key vehicleName + Name.
        std::string Name;
        // The swatch on the paint button.
        eng::Color VehicleColor;
        // What the car body wears with this paint.
        MaterialRef AssociatedMaterial;
        int Price = 2000;
        bool Unlocked = false;
    };

    std::vector<ClassColors> ClsColors;
    // The applied paint. Stored under ChosenKey when a menu applies it; read
    // back at load (the asset's value when nothing is stored).
    int CurColorId = 0;

    static std::string ChosenKey(const std::string& vehicleName) { return Prefs::ChosenColorKey(vehicleName); }
    // Stores CurColorId for that car.
    void FncSaveChosen(const std::string& vehicleName);

    // Ownership of entries 1 onward, then entry 0 is written owned.
    void FncSaveData(const std::string& vehicleName);
    void FncLoadData(const std::string& vehicleName);
    void FncClearData(const std::string& vehicleName);

    static std::shared_ptr<SO_Colors> Parse(const DataAssetReader& reader, eng::Resources& resources);

private:
    void ownFirstEntry(const std::string& vehicleName);
};
