#pragma once
#include <vector>

#include "data/GenericSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

// Applies the effects and music levels of the settings asset to the sources
// registered with it (by AudioHandler).
class AudioManager : public GenericSingleton<AudioManager> {
public:
    eng::Ref<eng::AudioSource> AsSfx;    // not used
    eng::Ref<eng::AudioSource> AsMusic;  // not used
    std::vector<eng::Ref<eng::AudioSource>> GameSfx;
    eng::Ref<eng::AudioSource> GameMusic;

    void onStart() override;

    // Both levels from the settings asset: effects, then music.
    void FncCheckAudioSettings();
    // Sets every live effect source's volume and enables the disabled ones.
    void ChangeMultiSfxSettings(float volume);
    // Sets the music volume; above 0 resumes it, else pauses it (enabling it paused).
    void ChangeMultiMusicSettings(float volume);
};
