/*
 * Shows, pulses and hides a pair of lights according to the lane flags and LightActivator. The
 * flags choose the targets each frame; with the activator off both lights return to the dim colour
 * and resting size, otherwise one sine drives colour and size together. The resting size is read
 * once at start and bounds the later scaling. A record of the last dark state lets idle frames
 * skip the repaint, so blinking has to invalidate it.
 */
#include "run/LightChange.h"

#include <cmath>
#include <cstring>

#include "data/IfPresent.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

// Clamps to lo first, as the pulse bounds may cross for a negative scale.
float clampLowFirst(float v, float lo, float hi) {
    // Unlike std::clamp, this is defined for crossed bounds: lo -1, hi -3 and v -1.2 give -1.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

void LightChange::onStart() {
    const bool menu = engine().scenes().activeName() == "MainMenu";
    if (LightLeft) {
        // The left light's size serves as the resting size for both lights.
        OriginalScale = LightLeft->transform().localScale();
        if (!menu) LightLeft->setActive(false);
    }
    if (LightRight) LightRight->setActive(false);
}

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    // Comparing bytes lets a NaN match itself, so it cannot force a repaint each frame; T must
    // have no padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// True only when repainting would change nothing, which includes changes made to the lights from
// elsewhere.
bool LightChange::darkApplied(const eng::Color& off) const {
    if (!dark_.valid || !sameBits(dark_.color, off) || !sameBits(dark_.scale, OriginalScale)) return false;
    const eng::Ref<eng::GameObject>* const lights[] = {&LightLeft, &LightRight};
    const eng::Ref<eng::GameObject>* const was[] = {&dark_.left, &dark_.right};
    for (int i = 0; i < 2; ++i) {
        if (!lights[i]->sameTarget(*was[i])) return false;
        const eng::GameObject* light = lights[i]->get();
        // An absent light has nothing to repaint, so it does not spoil the match.
        if (!light) continue;
        // Each light still shows it: at that size, with the material painted then.
        if (!sameBits(light->transform().localScale(), OriginalScale)) return false;
        if (light->looksVersion() != dark_.looks[i]) return false;
    }
    return true;
}

void LightChange::rememberDark(const eng::Color& off) {
    dark_.left = LightLeft;
    dark_.right = LightRight;
    const eng::GameObject* const lights[] = {LightLeft.get(), LightRight.get()};
    for (int i = 0; i < 2; ++i) dark_.looks[i] = lights[i] ? lights[i]->looksVersion() : 0;
    dark_.color = off;
    dark_.scale = OriginalScale;
    dark_.valid = true;
}

void LightChange::paint(eng::GameObject* light, const eng::Color& c) {
    if (!light) return;
    if (auto* r = light->getComponent<eng::Renderer>()) r->material()->setColor(c);
}

void LightChange::onUpdate() {
    const bool menu = engine().scenes().activeName() == "MainMenu";
    // With neither flag set, the target chosen earlier stays in use.
    if (LeftLane) {
        setActive(LightLeft, true);
        Target = LightLeft;
    }
    if (RightLane) {
        Target = LightRight;
        setActive(LightRight, true);
    }
    if (LeftLane && RightLane) {
        setActive(LightLeft, true);
        setActive(LightRight, true);
        Target = LightLeft;
        Target2 = LightRight;
    }

    if (!LightActivator) {
        // Off: the dim base colour and the resting size.
        Red = (PrimitiveRed - 50) / 255;
        Green = (PrimitiveGreen - 50) / 255;
        Blue = (PrimitiveBlue - 50) / 255;
        const eng::Color off(Red, Green, Blue, 1);
        if (!darkApplied(off)) {
            for (eng::GameObject* light : {LightLeft.get(), LightRight.get()}) {
                paint(light, off);
                if (light) light->transform().setLocalScale(OriginalScale);
            }
            // Must follow the painting, so that the stored looks versions already include it.
            rememberDark(off);
        }
        // In the main menu the left light stays visible, dimmed.
        if (!menu) setActive(LightLeft, false);
        setActive(LightRight, false);
        return;
    }
    // Until a lane flag has picked a light there is nothing to blink.
    if (!Target) return;

    // Blinking: activated channels pulse around their base, the others stay dim;
    // red never pulses.
    const float time = static_cast<float>(engine().time().time());
    const float wave = std::sin(time * OscilationFrequency);
    RedOscilator = 0;
    RedWave = wave * RedOscilator / 255;
    GreenWave = wave * GreenOscilator / 255;
    BlueWave = wave * BlueOscilator / 255;
    Red = Red_Activator ? (BaseRed + 60) / 255 + RedWave : (PrimitiveRed - 50) / 255;
    Green = Green_Activator ? (BaseGreen + 60) / 255 + GreenWave : (PrimitiveGreen - 50) / 255;
    Blue = Blue_Activator ? (BaseBlue + 60) / 255 + BlueWave : (PrimitiveBlue - 50) / 255;
    ObjectColor = eng::Color(Red, Green, Blue, 1);

    // The pace gains 0.25 per second, so going from 0 to 1 takes 4 s, during which the size
    // ceiling drops from 3 to 1.5 times the resting size.
    MultiplierPace += engine().time().deltaTime() * 0.25f;
    const float m = eng::lerp(3.0f, 1.5f, MultiplierPace);
    // At most 0.01 per frame, but it is added to the current size and so builds up; the clamp
    // keeps the sum in bounds.
    const float c = wave / 100;
    const eng::Vec3 current = Target->transform().localScale();
    eng::Vec3 scale;
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = clampLowFirst(current[axis] + c, OriginalScale[axis], m * OriginalScale[axis]);

    // The lights are about to leave the dark state, so the next frame with the activator off has
    // to repaint them.
    dark_.valid = false;
    Target->transform().setLocalScale(scale);
    paint(Target.get(), ObjectColor);
    if (Target2) {
        // Reuses the size computed from Target, which keeps both lights in step.
        Target2->transform().setLocalScale(scale);
        paint(Target2.get(), ObjectColor);
    }
}
