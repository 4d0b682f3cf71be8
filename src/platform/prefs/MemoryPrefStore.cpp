/*
 * Keeps each preference as a variant in a sorted map. The typed getters go through find, which
 * needs both key and type to match, while value and hasKey look at the key alone.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace eng {

// get_if gives null on a type mismatch, so for a key holding the float 2.5, getInt with default 7
// returns 7.
template <class T> const T* MemoryPrefStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryPrefStore::getInt(const std::string& key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float MemoryPrefStore::getFloat(const std::string& key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string MemoryPrefStore::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : defaultValue;
}

void MemoryPrefStore::setInt(const std::string& key, int value) { values_[key] = value; }
void MemoryPrefStore::setFloat(const std::string& key, float value) { values_[key] = value; }
void MemoryPrefStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

// The pointer refers into the map: a later set changes what it shows, and deleting the key leaves
// it dangling.
const MemoryPrefStore::Value* MemoryPrefStore::value(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemoryPrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void MemoryPrefStore::deleteKey(const std::string& key) { values_.erase(key); }
void MemoryPrefStore::deleteAll() { values_.clear(); }

// Returns copies in the map's order, so callers may change the store while going through them.
std::vector<std::string> MemoryPrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_) out.push_back(kv.first);
    return out;
}

} // namespace eng
