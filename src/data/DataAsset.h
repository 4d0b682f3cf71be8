#pragma once
#include <map>
#include <memory>
#include <string>

#include "data/DataAssetReader.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// Class-wide access to data assets of class T. T names its asset with
// `static constexpr const char* ClassName` and reads one with
// `static std::shared_ptr<T> Parse(const DataAssetReader&, eng::Resources&)`.
// An asset is read at most once per launch: every reference to the same name
// shares one object, as authored references to one asset do.
template <class T>
class DataAsset {
public:
    // The asset named after the class, loaded on first use. nullptr (and the
    // reason in the log) when it is missing, malformed or of another class.
    static T* Instance() {
        if (!instance) {
            eng::Engine* engine = eng::Engine::current();
            if (!engine) return nullptr;
            try {
                instance = Load(engine->resources(), T::ClassName);
            } catch (const eng::DataAssetError& e) {
                engine->log().error(e.what());
            }
        }
        return instance.get();
    }

    // The asset `name`, shared with earlier loads of it. Throws
    // eng::DataAssetError naming the file and the field.
    static std::shared_ptr<T> Load(eng::Resources& resources, const std::string& name) {
        auto it = loaded().find(name);
        if (it != loaded().end()) return it->second;
        std::shared_ptr<T> asset = T::Parse(DataAssetReader::open(resources, name), resources);
        loaded()[name] = asset;
        return asset;
    }

    // Forgets every loaded asset of this class (a new launch, for tests).
    static void ResetStatics() {
        instance.reset();
        loaded().clear();
    }

protected:
    inline static std::shared_ptr<T> instance;

private:
    static std::map<std::string, std::shared_ptr<T>>& loaded() {
        static std::map<std::string, std::shared_ptr<T>> assets;
        return assets;
    }
};
