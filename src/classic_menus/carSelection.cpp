#include "classic_menus/carSelection.h"

#include "platform/core/ClassStateRegistry.h"

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("carSelection", &carSelection::ResetStatics);
}  // namespace

std::string carSelection::carTransformName;

void carSelection::ResetStatics() { carTransformName.clear(); }
