/*
 * Drives the splash scene from two sides that both end in loadMenuLevel: a timer set at start and
 * a per-frame check of the pointer. The logo fade runs beside them in the tween service and does
 * not hold up the change of scene.
 */
#include "shell/SpalshScreen.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

// Binds the name to the method, so that invoke can find it by the same string.
SpalshScreen::SpalshScreen() { expose("loadMenuLevel", [this] { loadMenuLevel(); }); }

void SpalshScreen::onStart() {
    invoke("loadMenuLevel", 2.0f);
    if (logo) {
        // The logo's own graphic when it has one, else its opacity group.
        if (auto* graphic = logo->getComponent<eng::Graphic>()) {
            // The tween's callbacks run in later frames, so they hold a Ref and test it each time;
            // with the graphic gone, the getter answers 1 and the setter does nothing.
            eng::Ref<eng::Graphic> g(graphic);
            engine().tweens().alpha(
                eng::Ref<eng::Object>(graphic), [g] { return g ? g->alpha() : 1.0f; },
                [g](float a) {
                    if (g) g->setAlpha(a);
                },
                1.0f, 1.0f);
        } else if (auto* group = logo->getComponent<eng::CanvasGroup>()) {
            eng::Ref<eng::CanvasGroup> cg(group);
            engine().tweens().alpha(
                eng::Ref<eng::Object>(group), [cg] { return cg ? cg->alpha() : 1.0f; },
                [cg](float a) {
                    if (cg) cg->setAlpha(a);
                },
                1.0f, 1.0f);
        }
    }
    engine().app().setSleepTimeout(eng::AppServices::NeverSleep);
}

void SpalshScreen::onUpdate() {
    eng::Input& input = engine().input();
    if (input.pointerHeld()) loadMenuLevel();
    if (input.backKeyHeld()) engine().app().quit();
}

void SpalshScreen::loadMenuLevel() { engine().scenes().load("MainMenu"); }
