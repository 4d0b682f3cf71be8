/*
 * Collects the sound sources on its object at each enable, sets them to the saved effect or music
 * level and enters them in the AudioManager. Disabling takes the same sources out again, so
 * audioSources must stay unchanged between the two calls.
 */
#include "sound/AudioHandler.h"

#include <algorithm>

#include "data/SO_MainManager.h"
#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "sound/AudioManager.h"

void AudioHandler::onEnable() {
    // The object can be enabled repeatedly, so the list is rebuilt instead of growing.
    audioSources.clear();
    for (eng::AudioSource* source : gameObject().getComponents<eng::AudioSource>()) audioSources.emplace_back(source);
    const SO_MainManager* settings = SO_MainManager::Instance();
    // Without settings both levels fall back to full volume.
    const float sfxLevel = settings ? settings->SfxVolume : 1.0f;
    const float musicLevel = settings ? settings->MusicVolume : 1.0f;
    AudioManager* manager = AudioManager::Instance();
    for (const eng::Ref<eng::AudioSource>& ref : audioSources) {
        eng::AudioSource* source = ref.get();
        if (!source) continue;
        if (AudioType == AudioTypes::Music) {
            source->setVolume(musicLevel);
            if (manager) manager->GameMusic = gameObject().getComponent<eng::AudioSource>();
            // A level of 0 also disables the source here, whereas AudioManager later silences by
            // volume or pause and enables it again.
            source->setEnabled(musicLevel > 0);
        } else {
            source->setVolume(sfxLevel);
            if (manager) manager->GameSfx.push_back(ref);
            source->setEnabled(sfxLevel > 0);
        }
    }
}

// Leaves the registry only if a manager still exists; none is created for this.
void AudioHandler::onDisable() {
    AudioManager* manager = engine().findObjectOfType<AudioManager>();
    if (!manager) return;
    for (const eng::Ref<eng::AudioSource>& ref : audioSources) {
        if (AudioType == AudioTypes::Music) {
            manager->GameMusic.reset();
        } else {
            const eng::AudioSource* source = ref.get();
            auto& sfx = manager->GameSfx;
            // Erases every entry for this source, duplicates included; if the source is gone, the
            // null pointer matches all entries that are null too.
            sfx.erase(std::remove_if(sfx.begin(), sfx.end(),
                                     [source](const eng::Ref<eng::AudioSource>& r) { return r.get() == source; }),
                      sfx.end());
        }
    }
}
