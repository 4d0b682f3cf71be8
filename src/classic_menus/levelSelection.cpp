#include "classic_menus/levelSelection.h"

#include "platform/core/ClassStateRegistry.h"

std::string levelSelection::levelName;

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("levelSelection", &levelSelection::ResetStatics);
}  // namespace

void levelSelection::ResetStatics() { levelName.clear(); }
