#pragma once
#include <memory>
#include <vector>

#include "data/DataAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A data asset holding a second copy of the sound library and a level
// applier that never enables a source. Nothing in the game calls it.
class SO_AudioManager : public DataAsset<SO_AudioManager> {
public:
    static constexpr const char* ClassName = "SO_AudioManager";

    eng::Ref<eng::GameObject> GoTest;
    std::vector<eng::Ref<eng::AudioSource>> GameSfx;
    eng::Ref<eng::AudioSource> GameMusic;
    std::vector<eng::AudioClipPtr> MusicClips;

    eng::AudioClipPtr ButtonClick;
    eng::AudioClipPtr Slider;
    eng::AudioClipPtr PaintWheelsClick;
    eng::AudioClipPtr CarCrash;
    eng::AudioClipPtr SkidMark;
    eng::AudioClipPtr OvertakeWoosh;
    eng::AudioClipPtr Police;
    eng::AudioClipPtr IceCreamTruck;
    eng::AudioClipPtr TrafficCarBump;
    eng::AudioClipPtr RoadSideBump;
    eng::AudioClipPtr AccidentCarHorn1;
    eng::AudioClipPtr AccidentCarHorn2;
    eng::AudioClipPtr Checkpoint;
    eng::AudioClipPtr CoinHitSound1;
    eng::AudioClipPtr CoinHitSound2;
    eng::AudioClipPtr ShiftGearSound;
    eng::AudioClipPtr SedanEngineSound;
    eng::AudioClipPtr MuscleEngineSound;
    eng::AudioClipPtr SportEngineSound;

    float RpmPitchDivisionFactor = 0;
    float RpmVolumeDivisionFactor = 0;
    float BasePitch = 0;
    float BaseVolume = 0;
    float Volume = 0;
    float Pitch = 0;
    float RPM = 0;

    void FncCheckAudioSettings();
    // Sets each listed live source's volume (never enables one).
    void ChangeMultiSfxSettings(float volume);
    // Sets the music volume; above 0 resumes it, else pauses it.
    void ChangeMultiMusicSettings(float volume);

    static std::shared_ptr<SO_AudioManager> Parse(const DataAssetReader& reader, eng::Resources& resources);
};
