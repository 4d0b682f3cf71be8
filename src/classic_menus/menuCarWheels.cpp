/*
 * Holds the wheel registry's storage and refills it with carSlots empty references on reset, so
 * the slot numbers stay valid.
 */
#include "classic_menus/menuCarWheels.h"

#include "platform/core/ClassStateRegistry.h"

std::vector<eng::Ref<eng::GameObject>> menuCarWheels::eachCarCurrentWheels(carSlots);

namespace {
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("menuCarWheels", &menuCarWheels::ResetStatics);
}  // namespace

void menuCarWheels::ResetStatics() { eachCarCurrentWheels.assign(carSlots, eng::Ref<eng::GameObject>()); }
