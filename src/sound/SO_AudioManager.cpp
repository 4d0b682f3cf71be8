/*
 * Builds a sound-library asset from a data reader and passes the two saved volume levels on to the
 * sources the asset refers to. Parse checks the asset's type and key names before it loads a clip
 * or reads a number. It fills the clips and tuning numbers but not GameSfx or GameMusic, so on a
 * freshly parsed asset the level methods find no source to change. FncCheckAudioSettings reads
 * both levels from the main settings asset and hands each to the method that applies it.
 */
#include "sound/SO_AudioManager.h"

#include "data/DataAssetReader.h"
#include "data/SO_MainManager.h"
#include "platform/core/ClassStateRegistry.h"

namespace {
// The constant exists for its initialiser, which registers the reset before main runs.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("SO_AudioManager", &SO_AudioManager::ResetStatics);
}  // namespace

void SO_AudioManager::FncCheckAudioSettings() {
    const SO_MainManager* settings = SO_MainManager::Instance();
    // Without a settings asset both groups keep the levels they already have.
    if (!settings) return;
    ChangeMultiSfxSettings(settings->SfxVolume);
    ChangeMultiMusicSettings(settings->MusicVolume);
}

void SO_AudioManager::ChangeMultiSfxSettings(float volume) {
    for (const eng::Ref<eng::AudioSource>& ref : GameSfx)
        if (eng::AudioSource* source = ref.get()) source->setVolume(volume);
}

void SO_AudioManager::ChangeMultiMusicSettings(float volume) {
    eng::AudioSource* music = GameMusic.get();
    if (!music) return;
    music->setVolume(volume);
    // Zero pauses the music instead of letting it play on silently. The volume is set first, so
    // resumed music is already at the new level.
    if (volume > 0) music->unPause();
    else music->pause();
}

namespace {

// An absent field gives a null clip without asking the resources for anything.
eng::AudioClipPtr clipAt(const DataAssetReader& reader, const char* field, eng::Resources& resources) {
    if (!reader.has(field)) return nullptr;
    return resources.load<eng::AudioClip>(reader.getString(field));
}

// The limits apply to a value that is present; the fallback is returned unchecked.
float floatOr(const DataAssetReader& reader, const char* field, float fallback) {
    return reader.has(field) ? reader.getFloatIn(field, -1e9f, 1e9f) : fallback;
}

}  // namespace

// Clips are named by their resource paths; every field is optional.
std::shared_ptr<SO_AudioManager> SO_AudioManager::Parse(const DataAssetReader& reader, eng::Resources& resources) {
    reader.requireType(ClassName);
    // A new field has to be named here as well as read below.
    reader.allowOnly({"type", "MusicClips", "ButtonClick", "Slider", "PaintWheelsClick", "CarCrash", "SkidMark",
                      "OvertakeWoosh", "Police", "IceCreamTruck", "TrafficCarBump", "RoadSideBump", "AccidentCarHorn1",
                      "AccidentCarHorn2", "Checkpoint", "CoinHitSound1", "CoinHitSound2", "ShiftGearSound",
                      "SedanEngineSound", "MuscleEngineSound", "SportEngineSound", "RpmPitchDivisionFactor",
                      "RpmVolumeDivisionFactor", "BasePitch", "BaseVolume", "Volume", "Pitch", "RPM"});
    auto asset = std::make_shared<SO_AudioManager>();
    if (reader.has("MusicClips")) {
        const std::size_t n = reader.arraySize("MusicClips", 0);
        const nlohmann::json& list = reader.raw("MusicClips");
        for (std::size_t i = 0; i < n; ++i) {
            // Checked before get, which would throw its own error on a non-string. This message
            // names the element instead: a bad third entry is reported with [2] after the field's
            // path.
            if (!list[i].is_string()) reader.fail(reader.fieldPath("MusicClips") + "[" + std::to_string(i) + "]",
                                                  "expected a clip path");
            asset->MusicClips.push_back(resources.load<eng::AudioClip>(list[i].get<std::string>()));
        }
    }
    asset->ButtonClick = clipAt(reader, "ButtonClick", resources);
    asset->Slider = clipAt(reader, "Slider", resources);
    asset->PaintWheelsClick = clipAt(reader, "PaintWheelsClick", resources);
    asset->CarCrash = clipAt(reader, "CarCrash", resources);
    asset->SkidMark = clipAt(reader, "SkidMark", resources);
    asset->OvertakeWoosh = clipAt(reader, "OvertakeWoosh", resources);
    asset->Police = clipAt(reader, "Police", resources);
    asset->IceCreamTruck = clipAt(reader, "IceCreamTruck", resources);
    asset->TrafficCarBump = clipAt(reader, "TrafficCarBump", resources);
    asset->RoadSideBump = clipAt(reader, "RoadSideBump", resources);
    asset->AccidentCarHorn1 = clipAt(reader, "AccidentCarHorn1", resources);
    asset->AccidentCarHorn2 = clipAt(reader, "AccidentCarHorn2", resources);
    asset->Checkpoint = clipAt(reader, "Checkpoint", resources);
    asset->CoinHitSound1 = clipAt(reader, "CoinHitSound1", resources);
    asset->CoinHitSound2 = clipAt(reader, "CoinHitSound2", resources);
    asset->ShiftGearSound = clipAt(reader, "ShiftGearSound", resources);
    asset->SedanEngineSound = clipAt(reader, "SedanEngineSound", resources);
    asset->MuscleEngineSound = clipAt(reader, "MuscleEngineSound", resources);
    asset->SportEngineSound = clipAt(reader, "SportEngineSound", resources);
    // The fallbacks of 0 equal the member defaults, so an absent number leaves the field as a new
    // asset has it.
    asset->RpmPitchDivisionFactor = floatOr(reader, "RpmPitchDivisionFactor", 0);
    asset->RpmVolumeDivisionFactor = floatOr(reader, "RpmVolumeDivisionFactor", 0);
    asset->BasePitch = floatOr(reader, "BasePitch", 0);
    asset->BaseVolume = floatOr(reader, "BaseVolume", 0);
    asset->Volume = floatOr(reader, "Volume", 0);
    asset->Pitch = floatOr(reader, "Pitch", 0);
    asset->RPM = floatOr(reader, "RPM", 0);
    return asset;
}
