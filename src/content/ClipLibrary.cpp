#include "content/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Random.h"

namespace content {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265f;
constexpr float kRate = static_cast<float>(ClipLibrary::sampleRate);

// White noise in [-1, 1] from a generator of the sound's own, seeded per
// sound so every process synthesizes the same clips.
float noise(eng::Random& random) { return random.range(-1.0f, 1.0f); }

// One-pole low-pass; `cutoff` in Hz. The coefficient is kept while the cutoff stays.
class LowPass {
public:
    float step(float in, float cutoff) {
        if (cutoff != cutoff_) {
            cutoff_ = cutoff;
            a_ = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        }
        y_ += a_ * (in - y_);
        return y_;
    }

private:
    float y_ = 0;
    float cutoff_ = -1, a_ = 0;
};

int frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Fills `count` samples; f(t, i) gives the sample at time t.
std::vector<float> renderFrames(int count, const std::function<float(float, int)>& f) {
    std::vector<float> s(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / kRate, static_cast<int>(i));
    return s;
}

std::vector<float> render(float seconds, const std::function<float(float, int)>& f) {
    return renderFrames(frames(seconds), f);
}

// Scales the loudest sample to `peak` and softens the first and last
// milliseconds so a one-shot starts and ends at silence.
void finishOneShot(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
    const std::size_t fade = std::min<std::size_t>(s.size() / 4, 66);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A loop of `seconds` made from seconds + crossfade of sound: the tail past the
// loop point is blended into the head, so the end runs on into the start.
std::vector<float> makeLoop(float seconds, float peak, const std::function<float(float, int)>& f) {
    const int n = frames(seconds);
    const int fade = frames(0.05f);
    std::vector<float> raw = renderFrames(n + fade, f);
    std::vector<float> s(raw.begin(), raw.begin() + n);
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        s[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i)] * g + raw[static_cast<std::size_t>(n + i)] * (1 - g);
    }
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
    return s;
}

eng::AudioClipPtr clip(const std::string& name, std::vector<float> samples) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->sampleRate = ClipLibrary::sampleRate;
    c->channels = 1;
    c->samples = std::move(samples);
    return c;
}

// Harmonics k = 1..count of f0 with amplitude 1 / k^rolloff, harmonic k
// starting at phase 0.7 k. The k-th partial is turned from the first by
// complex products, so a sample costs one sine and cosine, not `count`.
class Harmonics {
public:
    Harmonics(float f0, int count, float rolloff) : f0_(f0) {
        for (int k = 1; k <= count; ++k) {
            const float phase = 0.7f * static_cast<float>(k);
            const float amplitude = 1.0f / std::pow(static_cast<float>(k), rolloff);
            partials_.push_back({std::cos(phase) * amplitude, std::sin(phase) * amplitude});
        }
    }
    float operator()(float t) const {
        const float a = kTwoPi * f0_ * t;
        const float c = std::cos(a), s = std::sin(a);
        float zr = c, zi = s, v = 0;  // z = e^(i k a)
        for (const Partial& p : partials_) {
            v += zr * p.sin + zi * p.cos;  // amplitude * sin(k a + phase)
            const float r = zr * c - zi * s;
            zi = zr * s + zi * c;
            zr = r;
        }
        return v;
    }

private:
    struct Partial {
        float cos, sin;  // amplitude times cos and sin of the starting phase
    };
    float f0_;
    std::vector<Partial> partials_;
};

float square(float phase) { return std::tanh(4.0f * std::sin(phase)); }

float triangle(float t, float f) {
    const float x = t * f - std::floor(t * f);
    return 4.0f * std::fabs(x - 0.5f) - 1.0f;
}

// Notes one after another, each a decaying chime.
float chimes(float t, const std::vector<float>& notes, float noteLength, float decay) {
    const int k = static_cast<int>(t / noteLength);
    if (k < 0 || k >= static_cast<int>(notes.size())) return 0;
    const float local = t - static_cast<float>(k) * noteLength;
    const float f = notes[static_cast<std::size_t>(k)];
    return (std::sin(kTwoPi * f * local) + 0.3f * std::sin(kTwoPi * 2 * f * local)) * std::exp(-local * decay);
}

ClipLibrary build() {
    ClipLibrary lib;

    {  // Four-cylinder hum: 60 Hz with soft harmonics and a little intake noise.
        eng::Random n(11);
        LowPass lp;
        const Harmonics hum(60, 6, 1.2f);
        lib.sedanEngine = clip("sedanEngine", makeLoop(1.0f, 0.6f, [&](float t, int) {
            return hum(t) * (0.85f + 0.15f * std::sin(kTwoPi * 30 * t)) +
                   0.6f * lp.step(noise(n), 400);
        }));
    }
    {  // V8 burble: a low, odd-heavy rumble with an 8 Hz lope.
        eng::Random n(12);
        LowPass lp;
        const Harmonics rumble(45, 8, 0.9f);
        lib.muscleEngine = clip("muscleEngine", makeLoop(1.0f, 0.7f, [&](float t, int) {
            const float body = rumble(t) + 0.5f * square(kTwoPi * 45 * t);
            return body * (0.7f + 0.3f * std::sin(kTwoPi * 8 * t)) + 0.5f * lp.step(noise(n), 250);
        }));
    }
    {  // High, bright engine: a saw-like 110 Hz with a detuned twin beating at 1 Hz.
        eng::Random n(13);
        LowPass lp;
        const Harmonics saw(110, 10, 1.0f), twin(111, 5, 1.0f);
        lib.sportEngine = clip("sportEngine", makeLoop(1.0f, 0.55f, [&](float t, int) {
            return saw(t) + 0.6f * twin(t) + 0.4f * lp.step(noise(n), 1500);
        }));
    }
    {  // Tyre squeal: a wavering 1.4 kHz tone over hiss.
        eng::Random n(14);
        LowPass lp;
        float phase = 0;
        lib.skid = clip("skid", makeLoop(1.0f, 0.5f, [&](float t, int) {
            phase += kTwoPi * (1400 + 60 * std::sin(kTwoPi * 5 * t)) / kRate;
            return 0.6f * std::sin(phase) + 0.5f * lp.step(noise(n), 3000);
        }));
    }
    {  // Wind and distant traffic.
        eng::Random n(15);
        LowPass lp, lp2;
        lib.ambience = clip("ambience", makeLoop(1.0f, 0.25f, [&](float t, int) {
            return lp.step(noise(n), 180) + 0.3f * lp2.step(noise(n), 900) * (0.6f + 0.4f * std::sin(kTwoPi * 2 * t));
        }));
    }
    {  // Passing air: noise whose brightness swells and fades.
        eng::Random n(16);
        LowPass lp;
        const float len = 0.6f;
        auto s = render(len, [&](float t, int) {
            const float x = t / len;
            const float env = std::pow(std::sin(kPi * x), 2.0f);
            return lp.step(noise(n), 300 + 2500 * env) * env;
        });
        finishOneShot(s, 0.8f);
        lib.whoosh = clip("whoosh", std::move(s));
    }
    auto horn = [](float len, float f1, float f2) {
        auto s = render(len, [&](float t, int) {
            const float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (len - t) / 0.05f);
            return (square(kTwoPi * f1 * t) + square(kTwoPi * f2 * t)) * env;
        });
        finishOneShot(s, 0.7f);
        return s;
    };
    lib.horn1 = clip("horn1", horn(0.5f, 392, 494));
    lib.horn2 = clip("horn2", horn(0.6f, 330, 415));
    {  // Coin: two quick bright notes.
        auto s = render(0.18f, [](float t, int) {
            const float f = t < 0.05f ? 988.0f : 1319.0f;
            const float local = t < 0.05f ? t : t - 0.05f;
            return std::sin(kTwoPi * f * t) * std::exp(-local * 18);
        });
        finishOneShot(s, 0.7f);
        lib.coinHit = clip("coinHit", std::move(s));
    }
    {  // Count-up tick: one short high blip.
        auto s = render(0.09f, [](float t, int) { return std::sin(kTwoPi * 1760 * t) * std::exp(-t * 40); });
        finishOneShot(s, 0.5f);
        lib.coinHit2 = clip("coinHit2", std::move(s));
    }
    {  // Checkpoint: a rising arpeggio.
        auto s = render(0.6f, [](float t, int) { return chimes(t, {523.25f, 659.25f, 783.99f, 1046.5f}, 0.12f, 10); });
        finishOneShot(s, 0.7f);
        lib.checkpoint = clip("checkpoint", std::move(s));
    }
    {  // Gear change: a clunk, a falling tone and a breath of hiss.
        eng::Random n(17);
        float phase = 0;
        auto s = render(0.16f, [&](float t, int) {
            phase += kTwoPi * (300 - 700 * t) / kRate;
            const float click = t < 0.005f ? noise(n) : 0.0f;
            return click + 0.6f * std::sin(phase) * std::exp(-t * 25) + 0.2f * noise(n) * std::exp(-t * 40);
        });
        finishOneShot(s, 0.7f);
        lib.gearShift = clip("gearShift", std::move(s));
    }
    {  // Car-to-car knock: a low thump with a noise burst.
        eng::Random n(18);
        LowPass lp;
        float phase = 0;
        auto s = render(0.3f, [&](float t, int) {
            phase += kTwoPi * (90 - 80 * t) / kRate;
            return std::sin(phase) * std::exp(-t * 12) + 0.8f * lp.step(noise(n), 1200) * std::exp(-t * 30);
        });
        finishOneShot(s, 0.9f);
        lib.trafficBump = clip("trafficBump", std::move(s));
    }
    {  // Kerb rumble: chopped low noise.
        eng::Random n(19);
        LowPass lp;
        auto s = render(0.25f, [&](float t, int) {
            return lp.step(noise(n), 350) * (0.5f + 0.5f * square(kTwoPi * 30 * t)) * std::exp(-t * 8);
        });
        finishOneShot(s, 0.8f);
        lib.roadSideBump = clip("roadSideBump", std::move(s));
    }
    {  // Crash: a heavy burst, ringing metal and a thud.
        eng::Random n(20);
        LowPass lp;
        auto s = render(0.9f, [&](float t, int) {
            const float burst = lp.step(noise(n), 2500) * std::exp(-t * 4);
            const float metal = (std::sin(kTwoPi * 317 * t) + std::sin(kTwoPi * 523 * t) + 0.7f * std::sin(kTwoPi * 861 * t)) *
                                std::exp(-t * 6) * 0.3f;
            const float thud = std::sin(kTwoPi * 50 * t) * std::exp(-t * 10);
            return burst + metal + thud;
        });
        finishOneShot(s, 0.95f);
        lib.crash = clip("crash", std::move(s));
    }
    {  // Interface click.
        auto s = render(0.05f, [](float t, int) { return std::sin(kTwoPi * 2000 * t) * std::exp(-t * 120); });
        finishOneShot(s, 0.5f);
        lib.buttonClick = clip("buttonClick", std::move(s));
    }
    {  // Paint and wheel buttons: a softer, lower click.
        auto s = render(0.06f, [](float t, int) { return std::sin(kTwoPi * 1500 * t) * std::exp(-t * 90); });
        finishOneShot(s, 0.5f);
        lib.paintWheelsClick = clip("paintWheelsClick", std::move(s));
    }
    {  // Slide-in: a rising swish.
        eng::Random n(21);
        LowPass lp;
        float phase = 0;
        const float len = 0.35f;
        auto s = render(len, [&](float t, int) {
            const float x = t / len;
            phase += kTwoPi * (300 + 600 * x) / kRate;
            const float env = std::sin(kPi * x);
            return (0.5f * std::sin(phase) + lp.step(noise(n), 500 + 3000 * x)) * env;
        });
        finishOneShot(s, 0.6f);
        lib.slider = clip("slider", std::move(s));
    }
    {  // Siren wail: two sweeps up and down.
        float phase = 0;
        auto s = render(1.0f, [&](float t, int) {
            phase += kTwoPi * (900 - 250 * std::cos(kTwoPi * 2 * t)) / kRate;
            return square(phase) * 0.6f + 0.3f * std::sin(2 * phase);
        });
        finishOneShot(s, 0.6f);
        lib.police = clip("police", std::move(s));
    }
    {  // Ice-cream van chimes: a little tune on a music box.
        auto s = render(1.0f, [](float t, int) {
            return chimes(t, {783.99f, 659.25f, 783.99f, 1046.5f, 987.77f, 880.0f, 783.99f, 659.25f}, 0.125f, 6) +
                   0.2f * triangle(t, 196) * std::exp(-std::fmod(t, 0.25f) * 8);
        });
        finishOneShot(s, 0.6f);
        lib.iceCreamTruck = clip("iceCreamTruck", std::move(s));
    }
    return lib;
}

}  // namespace

std::vector<eng::AudioClipPtr> ClipLibrary::all() const {
    return {sedanEngine, muscleEngine, sportEngine, skid,         ambience,    whoosh,
            horn1,       horn2,        coinHit,     coinHit2,     checkpoint,  gearShift,
            trafficBump, roadSideBump, crash,       buttonClick,  paintWheelsClick, slider,
            police,      iceCreamTruck};
}

namespace {

// Synthesis takes a while; it runs beside the window's opening when prepared early.
std::shared_future<ClipLibrary>& pending() {
    static std::shared_future<ClipLibrary> library = eng::runBeside(build).share();
    return library;
}

}  // namespace

void ClipLibrary::prepare() { (void)pending(); }

const ClipLibrary& ClipLibrary::shared() { return pending().get(); }

}  // namespace content
