/*
 * Keeps the playback clocks of one clip and its one-shots and turns them into voices for the audio
 * device. Requests such as play or setTime only change state here; collectVoices reports that
 * state and advance then moves the clocks. That order lets a voice be submitted at its starting
 * position before time moves on. Each start or seek takes a new voice id, which tells the device
 * to begin afresh.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Shared by all sources so that ids never collide between them. Counting from 1 leaves 0 for a
// source that has not started yet.
std::uint64_t nextVoiceId = 1;
}  // namespace

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (playing_) {
        if (clip_) start();
        else {
            playing_ = false;
            time_ = 0;
        }
    } else if (awakePending_ && clip_ && isActiveAndEnabled()) {
        // onEnable found no clip and this frame's advance has not run yet, so the late clip still
        // counts as play on awake.
        awakePending_ = false;
        start();
    }
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, 3.0f); }

void AudioSource::setPlayOnAwake(bool playOnAwake) {
    playOnAwake_ = playOnAwake;
    if (!playOnAwake) awakePending_ = false;
}

// A (re)start keeps the pause state: a source paused while inactive comes back
// paused at the start of its clip.
void AudioSource::start() {
    playing_ = true;
    time_ = 0;
    voiceId_ = nextVoiceId++;
}

void AudioSource::play() {
    // Cleared even when the request is then ignored, so a clip set afterwards does not start by
    // itself.
    awakePending_ = false;
    if (!clip_ || !isActiveAndEnabled()) return;
    paused_ = false;
    start();
}

void AudioSource::stop() {
    awakePending_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    OneShot shot;
    shot.clip = std::move(clip);
    shot.volumeScale = std::max(0.0f, volumeScale);
    shot.voiceId = nextVoiceId++;
    oneShots_.push_back(std::move(shot));
}

void AudioSource::setTime(double seconds) {
    const double len = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(seconds, 0.0, len);
    if (playing_) voiceId_ = nextVoiceId++;  // the device starts it afresh from there
}

void AudioSource::onEnable() {
    if (!playOnAwake_) return;
    if (clip_) start();
    else awakePending_ = true;
}

void AudioSource::onDisable() { stop(); }

void AudioSource::collectVoices(std::vector<Voice>& out, float masterVolume, bool listenerPaused) const {
    // Muting only zeroes the gain: the voice is still submitted and its clock keeps running, so
    // unmuting resumes further on.
    const float gain = volume_ * masterVolume * (mute_ ? 0.0f : 1.0f);
    const bool held = paused_ || listenerPaused || pitch_ <= 0;
    if (playing_ && clip_) {
        Voice v;
        v.id = voiceId_;
        v.sourceId = creationIndex();
        v.clip = clip_;
        v.position = time_;
        v.gain = gain;
        v.pitch = pitch_;
        v.loop = loop_;
        v.paused = held;
        out.push_back(std::move(v));
    }
    for (const OneShot& shot : oneShots_) {
        Voice v;
        v.id = shot.voiceId;
        v.sourceId = creationIndex();
        v.clip = shot.clip;
        v.position = shot.position;
        v.gain = gain * shot.volumeScale;
        v.pitch = pitch_;
        v.paused = held;
        v.oneShot = true;
        out.push_back(std::move(v));
    }
}

void AudioSource::advance(double unscaledSeconds, bool listenerPaused) {
    awakePending_ = false;
    if (paused_ || listenerPaused) return;
    const double step = unscaledSeconds * pitch_;
    if (playing_) {
        const double len = clip_ ? clip_->length() : 0.0;
        time_ += step;
        if (time_ >= len) {
            if (loop_ && len > 0) {
                // The overshoot carries into the next round: a 2 s loop at 1.9 s with a step of
                // 0.3 s goes on at 0.2 s. fmod also covers a step longer than the clip.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (OneShot& shot : oneShots_) shot.position += step;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.position >= s.clip->length(); }),
                    oneShots_.end());
}

}  // namespace eng
