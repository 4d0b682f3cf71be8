/*
 * Plays each frame's voices through OpenAL, with one AL source per voice id and one AL buffer per
 * clip. submit compares the given set with the sources it holds: new ids get a source, known ids
 * are updated, and ids no longer listed lose theirs. open uses the default output device, while
 * openLoopback makes one whose mix is fetched as float samples through render. Both fill a State,
 * which owns the AL objects and whose context must be current before any AL call.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // loopback rendering; absent from the browser's OpenAL
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA's error handler type, declared here so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

// Has to run before the first device is opened, since OpenAL Soft reads its log level once while
// initialising.
void OpenAlDevice::quietDriverLogs() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;  // asked for on purpose
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads ALSA itself; the library is the same one for the whole
    // process, so a handler set here holds for its calls too. The handle is
    // kept open for the program's life.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&silentAlsaError);
    }
#endif
}

// Owns the device, context, sources and buffers. It may be destroyed half built, which is how the
// open functions clean up when they return early.
struct OpenAlDevice::State {
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; an expired pointer marks the buffer
        // for release.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 0;
    int channels = 0;
    void (*renderSamples)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
    std::unordered_map<std::uint64_t, ALuint> sources;  // by voice id
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // The order matters: AL refuses to delete a buffer still attached to a source, and a device
    // cannot be closed while it has a context. The context is made current first because the
    // delete calls act on the current one.
    ~State() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, source] : sources) {
                alSourceStop(source);
                alDeleteSources(1, &source);
            }
            for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The current context is shared by the whole process, so another device object may have put
    // its own in place since the last call.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // The clip's AL buffer, uploaded as 16-bit PCM the first time it is heard.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.id;
            // A new clip at the address of a released one.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        std::vector<std::int16_t> pcm(clip->samples.size());
        // Clamping comes first because a sample beyond full scale would not fit 16 bits: 1.5
        // becomes 32767, and 0.5 becomes 16383 after truncation.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f);
        ALuint id = 0;
        alGenBuffers(1, &id);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const int frames = clip->frames();
        // The size comes from whole frames, so a stray last sample is left out: 5 stereo samples
        // make 2 frames, 4 samples, 8 bytes.
        alBufferData(id, format, pcm.data(), static_cast<ALsizei>(frames * clip->channels * sizeof(std::int16_t)),
                     clip->sampleRate);
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    // On failure a context that was created but not made current stays in the member, and the
    // destructor destroys it.
    bool createContext(const ALCint* attrs) {
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) return false;
        // Voices are heard as they are, never placed in space.
        alDistanceModel(AL_NONE);
        ALCint deviceRate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &deviceRate);
        // The device may run at another rate than the one asked for; its own answer wins, and
        // without one the earlier value stays.
        if (deviceRate > 0) rate = deviceRate;
        return true;
    }

    void releaseGoneClips() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
};


OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::open() {
    auto s = std::make_unique<State>();
    s->device = alcOpenDevice(nullptr);
    if (!s->device) return nullptr;
    if (!s->createContext(nullptr)) return nullptr;
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(s)));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int sampleRate) {
#if !defined(ALC_SOFT_loopback)
    (void)sampleRate;
    return nullptr;
#else
    // The loopback functions belong to an extension, so they are looked up at run time; if the
    // extension or one of the functions is absent, there is no loopback device.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !formatSupported || !renderSamples) return nullptr;

    auto s = std::make_unique<State>();
    s->device = openLoop(nullptr);
    if (!s->device) return nullptr;
    s->loopback = true;
    s->rate = sampleRate;
    s->renderSamples = renderSamples;
    // Mono output when offered, so what is rendered is what a source plays.
    ALCint layout = ALC_MONO_SOFT;
    s->channels = 1;
    if (!formatSupported(s->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        layout = ALC_STEREO_SOFT;
        s->channels = 2;
        if (!formatSupported(s->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
    }
    // Plain mixing: no head-related filtering, no output limiter.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate,
#ifdef ALC_HRTF_SOFT
                            ALC_HRTF_SOFT, ALC_FALSE,
#endif
#ifdef ALC_OUTPUT_LIMITER_SOFT
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
#endif
                            0};
    if (!s->createContext(attrs)) return nullptr;
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(s)));
#endif
}

void OpenAlDevice::submit(const std::vector<Voice>& voices) {
    State& s = *state_;
    s.makeCurrent();
    alGetError();  // clear a stale error so the checks below see only their own
    std::unordered_set<std::uint64_t> live;
    for (const Voice& v : voices) {
        // An empty clip has nothing to play. Its id also stays out of the live set, so a source it
        // already had is removed below.
        if (!v.clip || v.clip->frames() == 0) continue;
        live.insert(v.id);
        auto it = s.sources.find(v.id);
        const bool fresh = it == s.sources.end();
        ALuint source = 0;
        if (fresh) {
            alGenSources(1, &source);
            // AL has run out of sources. The id is not stored, so the next submit tries again,
            // from the position the voice has reached by then.
            if (alGetError() != AL_NO_ERROR) continue;
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
            alSourcef(source, AL_MAX_GAIN, 16.0f);  // one-shots may be scaled above 1
            alSourcei(source, AL_BUFFER, static_cast<ALint>(s.bufferFor(v.clip)));
            // The position is used only for a new voice. After that AL keeps its own time, and a
            // seek arrives as a new id.
            alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
            s.sources[v.id] = source;
        } else {
            source = it->second;
        }
        alSourcef(source, AL_GAIN, v.gain);
        // AL's pitch must be above 0. A source at pitch 0 submits its voice as paused, so the last
        // valid pitch can stay.
        if (v.pitch > 0) alSourcef(source, AL_PITCH, v.pitch);
        alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);

        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A voice that is new and paused stays in AL_INITIAL and is started by the first submit
        // that finds it no longer paused.
        if (v.paused) {
            if (state == AL_PLAYING) alSourcePause(source);
        } else if (state == AL_INITIAL || state == AL_PAUSED) {
            // A voice that ran out at the device (AL_STOPPED) stays quiet until its end is reached here.
            alSourcePlay(source);
        }
    }
    for (auto it = s.sources.begin(); it != s.sources.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        it = s.sources.erase(it);
    }
    // Done after the sources are removed, because a buffer can be deleted only once no source uses
    // it.
    s.releaseGoneClips();
}

// Mixes the next stretch of loopback output, moving the sources on by that many frames. Samples
// are interleaved, so 480 stereo frames give 960 floats. An ordinary output device gives an empty
// result.
std::vector<float> OpenAlDevice::render(int frames) {
    State& s = *state_;
    if (!s.loopback || frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * s.channels);
    s.makeCurrent();
    s.renderSamples(s.device, out.data(), frames);
    return out;
}

int OpenAlDevice::renderChannels() const { return state_->loopback ? state_->channels : 0; }

int OpenAlDevice::sampleRate() const { return state_->rate; }

std::size_t OpenAlDevice::sourceCount() const { return state_->sources.size(); }

std::size_t OpenAlDevice::bufferCount() const { return state_->buffers.size(); }

}  // namespace eng
