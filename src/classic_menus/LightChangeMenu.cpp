/*
 * Raises x toward 2 while the object's scale is below 1.1, pulls it toward 1 once above 1.9, and
 * applies it as width and height.
 */
#include "classic_menus/LightChangeMenu.h"

#include "data/NumberText.h"
#include "platform/engine/Engine.h"

void LightChangeMenu::onFixedUpdate() {
    const float step = engine().time().fixedDeltaTime();
    if (x > 1.9f) x = eng::lerp(x, 1.0f, 13 * step);
    if (transform().localScale().x < 1.1f) x = eng::lerp(x, 2.0f, 13 * step);
    engine().log().info(NumberText::General(static_cast<double>(x), 6));  // printf's "%g"
    transform().setLocalScale(eng::Vec3(x, x, 2));
}
