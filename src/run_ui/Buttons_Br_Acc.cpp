/*
 * Turns touches in the two lower screen quarters into pedal states, sent with the matching button
 * textures to UIControl. onStart measures the quarters once and onUpdate tests the touches against
 * them on mobile.
 */
#include "run_ui/Buttons_Br_Acc.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "run_ui/UIControl.h"

namespace {

// The far edges are excluded, so on a 1080-wide screen x = 540 belongs to the right quarter only.
bool inside(const eng::Rect& r, const eng::Vec2& p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

}  // namespace

void Buttons_Br_Acc::onStart() {
    const int w = engine().app().screenWidth();
    const int h = engine().app().screenHeight();
    const auto halfW = static_cast<float>(w / 2);
    const auto halfH = static_cast<float>(h / 2);
    bottomLeft = eng::Rect(0, halfH, halfW, halfH);
    bottomRight = eng::Rect(halfW, halfH, halfW, halfH);
}

void Buttons_Br_Acc::onUpdate() {
    const eng::Input& in = engine().input();
    if (!in.isMobile()) return;
    const auto h = static_cast<float>(engine().app().screenHeight());
    for (int i = 0; i < in.touchCount(); ++i) {
        const eng::Touch& t = in.touch(i);
        if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) continue;
        // Touch y counts up from the bottom while the quarters count down from the top: at height
        // 1920, y = 100 becomes 1820, inside 960 to 1920.
        const eng::Vec2 p(t.position.x, h - t.position.y);
        if (inside(bottomLeft, p)) {
            UIControl::SetAccelerator(false, nitrousButtonRenderer, nitrousButton);
            UIControl::SetBrake(true, brakeRenderer, brakeButtonTex);
            // Without this, a later accelerating touch would undo the brake.
            break;
        }
        if (inside(bottomRight, p)) {
            UIControl::SetAccelerator(true, nitrousButtonRenderer, nitrousButton);
            UIControl::SetBrake(false, brakeRenderer, brakeButtonTex);
        }
    }
    if (in.touchCount() == 0) {
        UIControl::SetAccelerator(false, nitrousButtonRenderer, nitrousButton);
        UIControl::SetBrake(false, brakeRenderer, brakeButtonTex);
    }
}
