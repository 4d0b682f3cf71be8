#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

// The scene's sound hub: one-shot effects on request, the engine loop that
// follows the player car's revs, and the skid loop switched by mute.
// Everyone reaches the current scene's instance through Static.
class SoundController : public eng::Component {
public:
    // The pop-up the traffic cars place at an overtaken car; only held here.
    eng::PrefabRef overtakePopUpPrefab;

    // One-shot effects.
    eng::AudioClipPtr Slider;
    eng::AudioClipPtr buttonsClickSound;
    eng::AudioClipPtr paintWheelsClickSound;
    eng::AudioClipPtr CarCrashSound;
    eng::AudioClipPtr SkidMarkSound;  // held only: the skid source carries its own clip
    eng::AudioClipPtr OvertakeWooshSound;
    eng::AudioClipPtr PoliceSound;
    eng::AudioClipPtr IceCreamTruckSound;
    eng::AudioClipPtr TrafficCarBump;
    eng::AudioClipPtr RoadSideBump;
    eng::AudioClipPtr AccidentCarHornSound;
    eng::AudioClipPtr AccidentCarHornSound2;
    eng::AudioClipPtr checkpointSound;
    eng::AudioClipPtr coinHitSound;
    eng::AudioClipPtr coinHitSound2;
    eng::AudioClipPtr shiftGearSound;

    // Engine loops.
    eng::AudioClipPtr sedanEngineSound;
    eng::AudioClipPtr muscleEngineSound;
    eng::AudioClipPtr sportEngineSound;

    // The instance of the current scene, set when it starts; none at program start.
    static eng::Ref<SoundController> Static;

    eng::Ref<eng::AudioSource> boostAudioControl;           // engine loop of the player car
    eng::Ref<eng::AudioSource> brakesAudioControl;          // skid loop, switched by mute
    eng::Ref<eng::AudioSource> overtakesWooshAudioControl;  // overtake woosh one-shots
    eng::Ref<eng::AudioSource> genericAudioSource;          // every other one-shot
    eng::Ref<eng::GameObject> BgSoundsObj;                  // background ambience

    // Engine model constants (scene values, replaced at start from the engine table).
    float rpmPitchDivisionFactor = 0;
    float rpmVolumeDivisionFactor = 0;
    float basePitch = 0;
    float baseVolume = 0;

    // Last engine volume, unclamped pitch and revs.
    float volume = 0;
    float pitch = 0;
    float RPM = 0;

    void onStart() override;
    void onFixedUpdate() override;

    void PlayButtonClickSound();
    void PlayPaintWheelClickSound();
    void PlayCheckpointSound();
    void PlayCarCrashSound();
    void PlayAccidentCarHornSound();
    void PlayTrafficCarBump();
    void PlayRoadSideBump();
    void playCoinHit();
    void playCoinHit2();
    void playPoliceSound();
    void playIceCreamTruckSound();
    void PlaySlider();
    void PlayShiftGearSound();
    void PlayOvertakeWooshSound(float volume);
    void StopOvertakeWooshSound();
    void PlaySkidMarkSound(float skidVolume);
    void StopSkidMarkSound();

    // The engine-sound step (run every fixed step).
    void UpdateEngineSound();

    static void ResetStatics();

private:
    // Build indices 0 and 1 are the splash and menu scenes.
    bool isMenuScene() const;
    void playOnGeneric(const eng::AudioClipPtr& clip, float volumeScale);
    void applyEngineTable();
};
