#include "sound/AudioManager.h"

#include "data/SO_MainManager.h"

void AudioManager::onStart() {
    if (SO_MainManager* settings = SO_MainManager::Instance())
        settings->DelSfxSettings.set([this] { FncCheckAudioSettings(); }, this);
    FncCheckAudioSettings();
}

void AudioManager::FncCheckAudioSettings() {
    const SO_MainManager* settings = SO_MainManager::Instance();
    if (!settings) return;
    ChangeMultiSfxSettings(settings->SfxVolume);
    ChangeMultiMusicSettings(settings->MusicVolume);
}

// A level of 0 silences the effects by volume; they are never disabled here.
void AudioManager::ChangeMultiSfxSettings(float volume) {
    for (const eng::Ref<eng::AudioSource>& ref : GameSfx) {
        eng::AudioSource* source = ref.get();
        if (!source) continue;
        source->setVolume(volume);
        if (!source->enabled()) source->setEnabled(true);
    }
}

void AudioManager::ChangeMultiMusicSettings(float volume) {
    eng::AudioSource* music = GameMusic.get();
    if (!music) return;
    music->setVolume(volume);
    if (volume > 0) {
        music->unPause();
    } else {
        // Paused first, so that enabling it does not start it audibly.
        music->pause();
        if (!music->enabled()) music->setEnabled(true);
    }
}
