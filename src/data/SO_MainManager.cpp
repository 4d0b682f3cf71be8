#include "data/SO_MainManager.h"

#include "data/DataAssetReader.h"
#include "data/Prefs.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/core/ClassStateRegistry.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SO_MainManager", &SO_MainManager::ResetStatics);
}  // namespace

void SO_MainManager::FncAwake() {
    // One transaction for what the first run resets and every load writes
    // back (the first paint and wheel set of each car are always owned).
    eng::PrefBatch batch(eng::Engine::current()->prefs());
    FirstGameRun();
    LoadData();
}

void SO_MainManager::FncStart() {}

void SO_MainManager::FncOnApplicationQuit() { SaveData(); }

void SO_MainManager::FirstGameRun() {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    if (prefs.getInt(Prefs::FirstGameRun, 0) != 0) return;
    prefs.setInt(Prefs::FirstGameRun, 1);
    FncResetData();
}

// A missing catalogue has already been logged by Instance; the settings still load and save.
void SO_MainManager::FncResetData() {
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance()) vehicles->FncClearData();
}

void SO_MainManager::LoadData() {
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance()) vehicles->FncLoadData();
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    ControlType = static_cast<ControlTypes>(prefs.getInt(Prefs::ControllerType, 0));
    QualityLevel = static_cast<QualityLevels>(prefs.getInt(Prefs::QualityLevel, 0));
    SfxVolume = prefs.getFloat(Prefs::SfxVolume, 1.0f);
    MusicVolume = prefs.getFloat(Prefs::MusicVolume, 1.0f);
    Prefs::LoadBalance(prefs, Prefs::MoneyInBank);
    Prefs::LoadBalance(prefs, Prefs::TotalCoins);
}

void SO_MainManager::SaveData() {
    eng::PrefStore& prefs = eng::Engine::current()->prefs();
    // One transaction for the whole save: it writes every per-car key.
    eng::PrefBatch batch(prefs);
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance()) vehicles->FncSaveData();
    // The in-run panel's steering choice wins over the in-memory one.
    const int controller = prefs.hasKey(controlKey) ? prefs.getInt(controlKey) : static_cast<int>(ControlType);
    prefs.setInt(Prefs::ControllerType, controller);
    prefs.setInt(Prefs::QualityLevel, static_cast<int>(QualityLevel));
    prefs.setFloat(Prefs::SfxVolume, SfxVolume);
    prefs.setFloat(Prefs::MusicVolume, MusicVolume);
}

void SO_MainManager::FncChangeControls(ControlTypes controller) {
    ControlType = controller;
    DelControllerType.invoke(controller);
}

void SO_MainManager::UiChangeSfxSettings(float volume) {
    SfxVolume = volume;
    DelSfxSettings.invoke();
}

void SO_MainManager::UiChangeMusicSettings(float volume) {
    MusicVolume = volume;
    DelSfxSettings.invoke();
}

std::shared_ptr<SO_MainManager> SO_MainManager::Parse(const DataAssetReader& reader, eng::Resources&) {
    reader.requireType(ClassName);
    reader.allowOnly({"type", "ControlType", "QualityLevel", "SfxVolume", "MusicVolume"});
    auto asset = std::make_shared<SO_MainManager>();
    asset->ControlType = static_cast<ControlTypes>(reader.getIntIn("ControlType", 0, 2));
    asset->QualityLevel = static_cast<QualityLevels>(reader.getIntIn("QualityLevel", 0, 3));
    asset->SfxVolume = reader.getFloatIn("SfxVolume", 0.0f, 1.0f);
    asset->MusicVolume = reader.getFloatIn("MusicVolume", 0.0f, 1.0f);
    return asset;
}
