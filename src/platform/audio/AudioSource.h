#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace eng {

// Plays a clip (and any number of one-shots) on its object. Playback time
// runs on the unscaled frame time times the pitch and is advanced once per
// frame by Audio::update; a clip that is not looping stops at its end.
// A source that is disabled or on an inactive object is silent: it stops when
// it becomes inactive and ignores play requests until it is active again.
// With playOnAwake (the default) the clip starts each time the source becomes
// active; a clip given later in the same frame still starts.
class AudioSource : public Component {
public:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double position = 0;
        std::uint64_t voiceId = 0;
    };

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip while playing restarts playback with the new clip.
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to 0..3; 0 holds playback still
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake);

    // From the start of the clip; clears a pause.
    void play();
    // Ends the clip and every one-shot; time goes back to 0.
    void stop();
    // Holds the clip and the one-shots where they are until unPause or play.
    void pause();
    void unPause();
    // Plays `clip` once over whatever plays, at volume * volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    // The source's own clip is playing and not paused (one-shots not counted).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playback position of the source's own clip, in seconds.
    double time() const { return time_; }
    void setTime(double seconds);  // a seek: clamped to the clip
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    void onEnable() override;
    void onDisable() override;

    // Audio::update: this frame's voices, then the step of the playback clocks.
    void collectVoices(std::vector<Voice>& out, float masterVolume, bool listenerPaused) const;
    void advance(double unscaledSeconds, bool listenerPaused);

private:
    void start();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    bool playing_ = false;
    bool paused_ = false;
    bool awakePending_ = false;  // became active without a clip; the frame's audio update clears it
    double time_ = 0;
    std::uint64_t voiceId_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
