/*
 * Sets the application's sleep timeout once, when the component starts.
 */
#include "shell/ScreenNeverSleep.h"

#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"

void ScreenNeverSleep::onStart() { engine().app().setSleepTimeout(eng::AppServices::NeverSleep); }
