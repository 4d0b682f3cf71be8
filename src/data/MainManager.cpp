/*
 * Forwards scene and application events to the settings asset, which each hook looks up afresh and
 * skips when there is none.
 */
#include "data/MainManager.h"

#include "data/SO_MainManager.h"
#include "platform/core/GameObject.h"

void MainManager::onCreate() {
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncAwake();
}

void MainManager::onStart() {
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncStart();
}

// Losing focus makes the same call as quitting and destruction, so that call can run several times
// in one session.
void MainManager::onFocusChanged(bool hasFocus) {
    if (hasFocus) return;
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncOnApplicationQuit();
}

void MainManager::onQuit() {
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncOnApplicationQuit();
}

void MainManager::onDestroy() {
    if (SO_MainManager* settings = SO_MainManager::Instance()) settings->FncOnApplicationQuit();
}

MainManager& MainManager::addTo(eng::GameObject& object) { return object.addComponent<MainManager>(); }
