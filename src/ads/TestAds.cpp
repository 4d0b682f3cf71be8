/*
 * Button handlers that reload the active scene or quit the application.
 */
#include "ads/TestAds.h"

#include "platform/engine/Engine.h"
#include "platform/system/AppServices.h"

void TestAds::ReloadScene() { engine().scenes().load(engine().scenes().activeIndex()); }

void TestAds::QuitApplication() { engine().app().quit(); }
