// The in-memory preference store keeps the stores' contract.
#include "platform/prefs/MemoryPrefStore.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/PrefStoreContract.h"

using namespace prefcontract;

namespace {

struct MemoryStores {
    std::unique_ptr<PrefStore> make() { return std::make_unique<eng::MemoryPrefStore>(); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, PrefStoreTest, MemoryStores);
