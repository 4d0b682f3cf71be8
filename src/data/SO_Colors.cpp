/*
 * Keeps one car's paint list in step with the preference store and builds that list from a data
 * asset. Parse fills the entries; load, save and clear then work on the ownership flags, held both
 * in the entries and under keys made from the car's name and the entry's Name. All three run
 * ownFirstEntry after their loop, so entry 0 ends up owned in memory and in the store. The applied
 * paint is stored separately, through FncSaveChosen.
 */
#include "data/SO_Colors.h"

#include <limits>

#include "data/DataAssetReader.h"
#include "data/Prefs.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/render/Material.h"

namespace {
// Nothing reads this constant; its initialiser registers the static reset while the program
// starts.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SO_Colors", &SO_Colors::ResetStatics);
}  // namespace

// Looks Path up anew at each call and keeps nothing, so an asset can be parsed before its
// materials are registered. With no current engine the result is nullptr.
std::shared_ptr<eng::Material> MaterialRef::Get() const {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->resources().load<eng::Material>(Path) : nullptr;
}

void SO_Colors::ownFirstEntry(const std::string& vehicleName) {
    if (ClsColors.empty()) return;
    eng::Engine::current()->prefs().setInt(Prefs::OwnedKey(vehicleName, ClsColors[0].Name), 1);
    ClsColors[0].Unlocked = true;
}

void SO_Colors::FncSaveData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    for (std::size_t j = 1; j < ClsColors.size(); ++j)
        prefs.setInt(Prefs::OwnedKey(vehicleName, ClsColors[j].Name), ClsColors[j].Unlocked ? 1 : 0);
    ownFirstEntry(vehicleName);
}

void SO_Colors::FncLoadData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    for (std::size_t j = 1; j < ClsColors.size(); ++j)
        ClsColors[j].Unlocked = prefs.getInt(Prefs::OwnedKey(vehicleName, ClsColors[j].Name), 0) == 1;
    // Has to come before the stored choice is checked: choice 0 passes only once entry 0 is marked
    // owned, and the loop above skips that entry.
    ownFirstEntry(vehicleName);
    // A stored choice counts only while it names an owned entry of this list.
    const int chosen = prefs.getInt(ChosenKey(vehicleName), CurColorId);
    // With 4 entries, a stored 4, a stored -1 or the index of an unowned paint leaves CurColorId
    // as it was.
    if (chosen >= 0 && chosen < static_cast<int>(ClsColors.size()) && ClsColors[static_cast<std::size_t>(chosen)].Unlocked)
        CurColorId = chosen;
}

void SO_Colors::FncSaveChosen(const std::string& vehicleName) {
    eng::Engine::current()->prefs().setInt(ChosenKey(vehicleName), CurColorId);
}

void SO_Colors::FncClearData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    CurColorId = 0;
    // With the key gone, the next FncLoadData falls back to CurColorId, which is now 0.
    prefs.deleteKey(ChosenKey(vehicleName));
    for (std::size_t j = 1; j < ClsColors.size(); ++j) {
        prefs.setInt(Prefs::OwnedKey(vehicleName, ClsColors[j].Name), 0);
        ClsColors[j].Unlocked = false;
    }
    ownFirstEntry(vehicleName);
}

std::shared_ptr<SO_Colors> SO_Colors::Parse(const DataAssetReader& reader, eng::Resources&) {
    reader.requireType(ClassName);
    reader.allowOnly({"type", "ClsColors", "CurColorId"});
    auto asset = std::make_shared<SO_Colors>();
    const std::size_t count = reader.arraySize("ClsColors", 1);
    for (std::size_t i = 0; i < count; ++i) {
        const DataAssetReader e = reader.element("ClsColors", i);
        e.allowOnly({"Name", "VehicleColor", "AssociatedMaterial", "Price", "Unlocked"});
        ClassColors c;
        c.Name = e.getNonEmptyString("Name");
        const nlohmann::json& swatch = e.raw("VehicleColor");
        if (!swatch.is_array() || swatch.size() != 4)
            e.fail(e.fieldPath("VehicleColor"), "expected [red, green, blue, alpha]");
        float rgba[4];
        for (std::size_t k = 0; k < 4; ++k) {
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // rejected too.
            if (!swatch[k].is_number() || !(swatch[k].get<double>() >= 0.0 && swatch[k].get<double>() <= 1.0))
                e.fail(e.fieldPath("VehicleColor") + "[" + std::to_string(k) + "]", "expected a number from 0 to 1");
            rgba[k] = swatch[k].get<float>();
        }
        c.VehicleColor = eng::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        c.AssociatedMaterial.Path = e.getNonEmptyString("AssociatedMaterial");
        c.Price = e.getIntIn("Price", 0, std::numeric_limits<int>::max());
        c.Unlocked = e.getBool("Unlocked", false);
        asset->ClsColors.push_back(std::move(c));
    }
    // A list of 3 paints accepts 0 to 2.
    asset->CurColorId = reader.getIntIn("CurColorId", 0, static_cast<int>(count) - 1, 0);
    return asset;
}
