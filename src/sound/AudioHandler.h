#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Registers the sound sources of its own object with the scene's AudioManager
// as effect or music sources while the object is active.
class AudioHandler : public eng::Component {
public:
    enum class AudioTypes { Sfx = 0, Music = 1 };

    AudioTypes AudioType = AudioTypes::Sfx;
    // The sources found on this object when it became active.
    std::vector<eng::Ref<eng::AudioSource>> audioSources;

    void onEnable() override;
    void onDisable() override;
};
