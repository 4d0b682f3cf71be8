#include "data/DataAssets.h"

#include "data/SO_Colors.h"
#include "data/SO_MainManager.h"
#include "data/SO_PlayerVehicles.h"
#include "data/SO_Wheels.h"
#include "platform/engine/Engine.h"

bool DataAssets::validateAll(eng::Engine& engine, std::string& error) {
    eng::Resources& resources = engine.resources();
    try {
        SO_MainManager::Load(resources, SO_MainManager::ClassName);
        SO_PlayerVehicles::Load(resources, SO_PlayerVehicles::ClassName);
        SO_Colors::Load(resources, SO_Colors::ClassName);
        SO_Wheels::Load(resources, SO_Wheels::ClassName);
    } catch (const eng::DataAssetError& e) {
        error = e.what();
        return false;
    }
    return true;
}
