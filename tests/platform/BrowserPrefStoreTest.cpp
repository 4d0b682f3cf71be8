// The browser's preference store over one text slot: the stores' contract,
// a reload finding every value as it was set, batches written once,
// damaged texts kept aside, and a storage that refuses writes.
#include "platform/prefs/BrowserPrefStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryTextSlot.h"
#include "support/PrefStoreContract.h"

using eng::BrowserPrefStore;
using eng::Log;
using eng::MemoryTextSlot;

using namespace prefcontract;

namespace {

constexpr const char* slotName = "overtake.prefs";

// Adds the result of each comparison, 1 for a line at error level and 0 for others.
std::size_t errors(const Log& log) {
    std::size_t n = 0;
    for (const eng::LogLine& line : log.lines()) n += line.level == eng::LogLevel::Error;
    return n;
}

// Supplies the stores for the shared contract tests. The texts stay here between calls of make(),
// so a second store finds what the first one wrote, as after a reload.
struct BrowserStores {
    MemoryTextSlot::Texts texts;
    Log log;
    std::unique_ptr<PrefStore> make() { return BrowserPrefStore::open(std::make_unique<MemoryTextSlot>(texts, slotName), log); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Browser, PrefStoreTest, BrowserStores);

namespace {

class BrowserPrefStoreTest : public ::testing::Test {
protected:
    // Opens another store over the same texts, which stands for a reload or a second tab. Refusal
    // is set before the slot is handed over, so it already holds while the store opens.
    std::unique_ptr<BrowserPrefStore> open(bool refuse = false) {
        auto slot = std::make_unique<MemoryTextSlot>(texts, slotName);
        // Taken before the move, since the store owns the slot afterwards. The pointer is good
        // only while that store lives, and the next open() replaces it.
        slot_ = slot.get();
        slot_->refuseWrites = refuse;
        return BrowserPrefStore::open(std::move(slot), log);
    }
    MemoryTextSlot::Texts texts;
    Log log;
    MemoryTextSlot* slot_ = nullptr;
};

TEST_F(BrowserPrefStoreTest, AReloadFindsEveryValueAsSetWithItsType) {
    // Values that a careless trip through text would change: a fraction with no exact binary form,
    // the largest float, the smallest one above zero, and negative zero.
    const float floats[] = {0.1f, -2.5e-30f, 3.4028235e38f, std::numeric_limits<float>::denorm_min(), -0.0f};
    // The length of 8 keeps the zero byte and what follows; without it the string would end after
    // "nul".
    const std::string texts_[] = {"", "quote \" backslash \\ newline \n tab \t", "Grüße, 東京 🚗", std::string("nul\0byte", 8)};
    {
        auto store = open();
        store->setInt("min", std::numeric_limits<int>::min());
        store->setInt("max", std::numeric_limits<int>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(texts_); ++i) store->setString("s" + std::to_string(i), texts_[i]);
        store->setString("gone", "x");
        store->deleteKey("gone");
    }  // nothing is flushed at close: every set has written already
    auto reloaded = open();
    EXPECT_EQ(reloaded->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reloaded->getInt("max"), std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        // The default 7 is none of the stored values, so a lost key cannot pass for a read one.
        const float read = reloaded->getFloat("f" + std::to_string(i), 7.0f);
        EXPECT_EQ(read, floats[i]);
        // -0.0f == 0.0f is true, so a lost sign needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i]));
        EXPECT_EQ(reloaded->getInt("f" + std::to_string(i), -9), -9);  // still a float, not an int
    }
    for (std::size_t i = 0; i < std::size(texts_); ++i) EXPECT_EQ(reloaded->getString("s" + std::to_string(i)), texts_[i]);
    EXPECT_FALSE(reloaded->hasKey("gone"));
    EXPECT_EQ(errors(log), 0u);
}

TEST_F(BrowserPrefStoreTest, ABatchWritesOnceAtItsOutermostEnd) {
    auto store = open();
    store->setInt("before", 1);
    const std::string atStart = texts.at(slotName);
    {
        eng::PrefBatch outer(*store);
        store->setInt("a", 1);
        {
            eng::PrefBatch inner(*store);
            store->setInt("b", 2);
        }
        store->deleteKey("before");
        // Neither the sets, the delete nor the end of the inner batch has reached the slot.
        EXPECT_EQ(texts.at(slotName), atStart);  // a reload now finds none of the batch
    }
    // The outer batch has ended by now, and its single write brings both sets and the delete.
    auto reloaded = open();
    EXPECT_EQ(reloaded->keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(BrowserPrefStoreTest, ADamagedTextIsKeptAsideAndTheStoreStartsEmpty) {
    // Besides text that is not JSON, these have a wrong root, a missing or different version, no
    // values, or one bad entry: a fraction or 4294967296 (2^32, too large for an int) as an int,
    // two types at once, an unknown type, or a value that does not fit its type. One bad entry
    // condemns the whole text.
    const char* damaged[] = {
        "not json at all",
        "null",
        "{\"values\":{}}",
        "{\"version\":2,\"values\":{}}",
        "{\"version\":1}",
        "{\"version\":1,\"values\":{\"a\":{\"i\":1.5}}}",
        "{\"version\":1,\"values\":{\"a\":{\"i\":4294967296}}}",
        "{\"version\":1,\"values\":{\"a\":{\"i\":1,\"s\":\"two\"}}}",
        "{\"version\":1,\"values\":{\"a\":{\"q\":1}}}",
        "{\"version\":1,\"values\":{\"a\":{\"s\":3}}}",
        "{\"version\":1,\"values\":{\"a\":\"bare\"}}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Replaces the whole map, copies included, so the copy is numbered 1 in each round.
        texts = {{slotName, text}};
        log.clear();
        auto store = open();
        EXPECT_TRUE(store->keys().empty());
        EXPECT_EQ(texts.at(std::string(slotName) + ".damaged-1"), text);
        EXPECT_TRUE(log.contains("\"overtake.prefs\" are damaged"));
        EXPECT_TRUE(log.contains("\"overtake.prefs.damaged-1\""));
        store->setInt("fresh", 1);
        log.clear();
        EXPECT_EQ(open()->getInt("fresh"), 1);  // the slot holds a sound store again
        EXPECT_EQ(errors(log), 0u);
    }
    // An earlier copy kept aside is never replaced.
    texts[slotName] = "damaged again";
    open();
    EXPECT_EQ(texts.at(std::string(slotName) + ".damaged-2"), "damaged again");
}

TEST_F(BrowserPrefStoreTest, ARefusedWriteIsSaidOnceAndTheValuesGoWithTheNextWriteThatSucceeds) {
    auto store = open(true);
    store->setInt("a", 1);
    store->setString("b", "two");
    EXPECT_FALSE(store->isSaved());
    EXPECT_EQ(store->getInt("a"), 1);  // kept for the session
    // Two writes were refused, but one error is logged.
    EXPECT_EQ(errors(log), 1u);
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(texts.count(slotName), 0u);
    // Works on the slot inside the open store, as no other has been opened since.
    slot_->refuseWrites = false;
    // The write for "c" carries "a" and "b" along, which had been held only in memory.
    store->setInt("c", 3);
    EXPECT_TRUE(store->isSaved());
    EXPECT_EQ(open()->keys(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(BrowserPrefStoreTest, TabsSharingTheSlotKeepEachOthersKeysAndPaymentsAddUp) {
    auto a = open();
    auto b = open();
    a->setInt("SelectedCarIndex", 2);
    b->setString("name", "b's");  // b had not seen a's key: it is kept all the same
    EXPECT_EQ(b->getInt("SelectedCarIndex"), 2);
    a->addInt("MoneyInBank", 10);
    // Adds to what the slot holds, not to b's own older view: 10 from a plus 100 makes 110. Adding
    // to the view would lose a's payment.
    b->addInt("MoneyInBank", 100);
    EXPECT_EQ(b->getInt("MoneyInBank"), 110);
    EXPECT_EQ(a->keptInt("MoneyInBank"), 110);  // what the slot holds, before a's view catches up
    b->deleteKey("SelectedCarIndex");
    a->setInt("other", 1);  // a's write takes b's delete too
    EXPECT_FALSE(a->hasKey("SelectedCarIndex"));
    EXPECT_EQ(open()->keys(), (std::vector<std::string>{"MoneyInBank", "name", "other"}));

    a->deleteAll();
    // b had seen the deleted keys, but its write must not bring them back.
    b->setInt("after", 1);
    EXPECT_EQ(open()->keys(), (std::vector<std::string>{"after"}));
}

}  // namespace
