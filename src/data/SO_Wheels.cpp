/*
 * Parses a car's wheel sets from a data asset and mirrors their ownership and the fitted set in
 * the preference store. Load, save and clear take the car's name, combine it with each entry's
 * Name to form the key, and mark entry 0 owned after their loop. The fitted index is stored by
 * FncSaveChosen, not by FncSaveData. Because Name is part of the key, GetWheelNames also changes
 * which stored keys the entries answer to.
 */
#include "data/SO_Wheels.h"

#include <limits>

#include "data/DataAssetReader.h"
#include "data/Prefs.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SO_Wheels", &SO_Wheels::ResetStatics);
}  // namespace

void SO_Wheels::ownFirstEntry(const std::string& vehicleName) {
    if (ClsWheels.empty()) return;
    eng::Engine::current()->prefs().setInt(Prefs::OwnedKey(vehicleName, ClsWheels[0].Name), 1);
    ClsWheels[0].Unlocked = true;
}

void SO_Wheels::FncSaveData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    for (std::size_t j = 1; j < ClsWheels.size(); ++j)
        prefs.setInt(Prefs::OwnedKey(vehicleName, ClsWheels[j].Name), ClsWheels[j].Unlocked ? 1 : 0);
    // Comes last so that entry 0's key ends as 1 even if a later entry has the same Name.
    ownFirstEntry(vehicleName);
}

void SO_Wheels::FncLoadData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    for (std::size_t j = 1; j < ClsWheels.size(); ++j)
        ClsWheels[j].Unlocked = prefs.getInt(Prefs::OwnedKey(vehicleName, ClsWheels[j].Name), 0) == 1;
    // Entry 0 must be owned before the test below, or a stored choice of 0 could be turned down.
    ownFirstEntry(vehicleName);
    // A stored choice counts only while it names an owned entry of this list.
    const int chosen = prefs.getInt(ChosenKey(vehicleName), CurWheelsId);
    // The sign test comes before the cast, which would turn -1 into a huge index. A rejected
    // choice leaves CurWheelsId unchanged.
    if (chosen >= 0 && chosen < static_cast<int>(ClsWheels.size()) && ClsWheels[static_cast<std::size_t>(chosen)].Unlocked)
        CurWheelsId = chosen;
}

void SO_Wheels::FncSaveChosen(const std::string& vehicleName) {
    eng::Engine::current()->prefs().setInt(ChosenKey(vehicleName), CurWheelsId);
}

void SO_Wheels::FncClearData(const std::string& vehicleName) {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    CurWheelsId = 0;
    // Removed rather than set to 0: a later load then starts from CurWheelsId, reset just above.
    prefs.deleteKey(ChosenKey(vehicleName));
    for (auto& w : ClsWheels) {
        prefs.setInt(Prefs::OwnedKey(vehicleName, w.Name), 0);
        w.Unlocked = false;
    }
    ownFirstEntry(vehicleName);
}

void SO_Wheels::GetWheelNames() {
    // The registered template's own object name, whatever its path ends in;
    // an entry whose template is missing keeps its name (and the miss is logged).
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    for (auto& w : ClsWheels) {
        if (eng::PrefabRef prefab = engine->resources().prefab(w.GO_Wheel.Path))
            w.Name = prefab->name;
        else
            engine->log().error("Wheel set \"" + w.Name + "\": no template \"" + w.GO_Wheel.Path + "\"");
    }
}

std::shared_ptr<SO_Wheels> SO_Wheels::Parse(const DataAssetReader& reader, eng::Resources&) {
    reader.requireType(ClassName);
    reader.allowOnly({"type", "ClsWheels", "CurWheelsId"});
    auto asset = std::make_shared<SO_Wheels>();
    const std::size_t count = reader.arraySize("ClsWheels", 1);
    for (std::size_t i = 0; i < count; ++i) {
        const DataAssetReader e = reader.element("ClsWheels", i);
        e.allowOnly({"Name", "GO_Wheel", "WheelImage", "Price", "Unlocked"});
        ClassWheels w;
        w.Name = e.getNonEmptyString("Name");
        // The name comes from the path alone, so parsing does not need the template to be
        // registered.
        w.GO_Wheel = TemplateRef::FromPath(e.getNonEmptyString("GO_Wheel"));
        w.WheelImage = e.getNonEmptyString("WheelImage");
        w.Price = e.getIntIn("Price", 0, std::numeric_limits<int>::max());
        w.Unlocked = e.getBool("Unlocked", false);
        asset->ClsWheels.push_back(std::move(w));
    }
    asset->CurWheelsId = reader.getIntIn("CurWheelsId", 0, static_cast<int>(count) - 1, 0);
    return asset;
}
