/*
 * Drives a PrefStore through its public interface alone: typed reads with fallbacks, overwriting,
 * key listing and deletion. Each test has a fixture of its own with a newly made store, so no test
 * sees another's keys. A new test must also be named in the registration at the end, and nothing
 * runs until a program instantiates the suite.
 */
#pragma once
// The contract every preference store keeps, run once per store: a program
// instantiates it, named after the store, with a type whose make() opens a
// fresh, empty store.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace prefcontract {

using eng::PrefStore;

template <class Stores> class PrefStoreTest : public ::testing::Test {
protected:
    // Declared before store because make() is called on it, and therefore destroyed after the
    // store it made.
    Stores stores;
    std::unique_ptr<PrefStore> store = stores.make();
};

TYPED_TEST_SUITE_P(PrefStoreTest);

TYPED_TEST_P(PrefStoreTest, ReadsGiveStoredValueOnlyForItsOwnType) {
    PrefStore& s = *this->store;
    s.setInt("i", 42);
    s.setFloat("f", 2.5f);
    s.setString("s", "text");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The fallbacks -7, -1 and "dflt" differ from every stored value, so a wrong-type read is seen
    // to return its fallback, not a conversion.
    const Case cases[] = {
        {"i", 42, -1.0f, "dflt"},
        {"f", -7, 2.5f, "dflt"},
        {"s", -7, -1.0f, "text"},
        {"missing", -7, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key, -7), c.asInt);
        EXPECT_EQ(s.getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(s.getString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getFloat("missing"), 0.0f);
    EXPECT_EQ(s.getString("missing"), "");
}

TYPED_TEST_P(PrefStoreTest, SetReplacesValueAndTypeAndKeysAreCaseSensitive) {
    PrefStore& s = *this->store;
    s.setInt("SelectedCarIndex", 1);
    s.setInt("selectedCarIndex", 2);
    s.setInt("k", 5);
    s.setString("k", "now text");
    s.setInt("extreme", std::numeric_limits<int>::min());

    EXPECT_EQ(s.getInt("SelectedCarIndex"), 1);
    EXPECT_EQ(s.getInt("selectedCarIndex"), 2);
    EXPECT_FALSE(s.hasKey("SELECTEDCARINDEX"));
    // The text replaced the int under the same key, so an int read gives the fallback and not the
    // old 5.
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_EQ(s.getString("k"), "now text");
    EXPECT_EQ(s.getInt("extreme"), std::numeric_limits<int>::min());
    // Sorted by character code, capitals before small letters, with the overwritten "k" listed
    // once.
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"SelectedCarIndex", "extreme", "k", "selectedCarIndex"}));
}

TYPED_TEST_P(PrefStoreTest, DeleteKeyAndDeleteAll) {
    PrefStore& s = *this->store;
    s.setInt("a", 1);
    s.setFloat("b", 1.5f);
    s.setString("c", "");

    EXPECT_TRUE(s.hasKey("c")); // an empty text is still a stored value
    s.deleteKey("b");
    // Deleting an unknown key must leave the others alone.
    s.deleteKey("never-set");
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.getFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "c"}));

    s.deleteAll();
    EXPECT_TRUE(s.keys().empty());
    EXPECT_FALSE(s.hasKey("a"));
    s.setInt("a", 3); // usable after a delete-all
    EXPECT_EQ(s.getInt("a"), 3);
}

REGISTER_TYPED_TEST_SUITE_P(PrefStoreTest, ReadsGiveStoredValueOnlyForItsOwnType,
                            SetReplacesValueAndTypeAndKeysAreCaseSensitive, DeleteKeyAndDeleteAll);

}  // namespace prefcontract
